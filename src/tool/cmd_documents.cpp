#include "tool/common.h"

#include "documents/renderwork.h"
#include "platform/docxwordprocessor.h"
#include "platform/pdfwordprocessor.h"
#include "platform/recordingwordprocessor.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/readfile.h"

#include <QFile>

namespace lumo::tool {

int cmdRender(QStringList args)
{
    static const char *synopsis =
        "render [--calls | --out OUT.docx | --pdf OUT.pdf] [--heading TEXT] --template FILE WORKFILE...";
    const bool calls = takeFlag(args, QStringLiteral("--calls"));
    const QStringList heading = takeOption(args, QStringLiteral("--heading"));
    const QStringList templatePath = takeOption(args, QStringLiteral("--template"));
    const QStringList out = takeOption(args, QStringLiteral("--out"));
    const QStringList pdfOut = takeOption(args, QStringLiteral("--pdf"));
    if (templatePath.isEmpty() || args.isEmpty())
        throw UsageError{QStringLiteral("usage: lumo-tool %1").arg(QString::fromUtf8(synopsis))};
    if (int(calls) + int(!out.isEmpty()) + int(!pdfOut.isEmpty()) != 1)
        throw UsageError{QStringLiteral("render: give one of --calls, --out and --pdf")};
    for (const QString &a : std::as_const(args))
        if (a.startsWith(QLatin1String("--")))
            throw UsageError{QStringLiteral("render: unknown option %1").arg(a)};
    // The heading must survive the code page, as anything the coordinator types does.
    if (!heading.isEmpty())
        toCp1251(heading.first(), QStringLiteral("--heading"));

    QFile file(templatePath.first());
    if (!openRegularFile(file))
        throw IoError::cannotOpen(templatePath.first());
    const QByteArray templateText = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IoError::cannotRead(templatePath.first());

    RecordingWordProcessor recording;
    DocxWordProcessor document;
    PdfWordProcessor pdf;
    WordProcessor &wp = calls            ? static_cast<WordProcessor &>(recording)
                        : out.isEmpty() ? static_cast<WordProcessor &>(pdf)
                                        : document;
    // As in the export, what was typed before a failure is still handed out.
    const auto finish = [&] {
        if (calls)
            printRaw(recording.log().toUtf8());
        else if (out.isEmpty())
            pdf.save(pdfOut.first());
        else
            document.save(out.first());
    };
    try {
        wp.addDocument();
        wp.setVisible(true);
        if (!heading.isEmpty()) {
            wp.setFontBold(-2);
            wp.typeText(heading.first() + QLatin1Char('\r'));
            wp.setFontBold(0);
        }
        for (const QString &work : std::as_const(args))
            RenderWork(work, templateText, wp);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return 0;
}

} // namespace lumo::tool
