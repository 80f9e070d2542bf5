/*
 * Carries out "render" in two steps that know nothing of each other. parseRender settles the whole
 * request, template bytes included, before any output is begun; renderRequest then types it into
 * whichever WordProcessor it is given and leaves delivery to the finish callback. pdfProgram finds
 * the separate executable for PDF output.
 */
#include "tool/render.h"

#include "documents/renderwork.h"
#include "platform/wordprocessor.h"
#include "store/errors.h"
#include "store/readfile.h"
#include "tool/common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumo::tool {

RenderRequest parseRender(QStringList args)
{
    static const char *synopsis =
        "render [--calls | --out OUT.docx | --pdf OUT.pdf] [--heading TEXT] --template FILE WORKFILE...";
    // Options are removed first, so that what remains in args is the list of work files.
    const bool calls = takeFlag(args, QStringLiteral("--calls"));
    const QStringList heading = takeOption(args, QStringLiteral("--heading"));
    const QStringList templatePath = takeOption(args, QStringLiteral("--template"));
    const QStringList out = takeOption(args, QStringLiteral("--out"));
    const QStringList pdfOut = takeOption(args, QStringLiteral("--pdf"));
    if (templatePath.isEmpty() || args.isEmpty())
        throw UsageError{QStringLiteral("usage: lumo-tool %1").arg(QString::fromUtf8(synopsis))};
    // Exactly one output must be chosen: none adds up to 0, and --out together with --pdf to 2.
    if (int(calls) + int(!out.isEmpty()) + int(!pdfOut.isEmpty()) != 1)
        throw UsageError{QStringLiteral("render: give one of --calls, --out and --pdf")};
    // This also catches an option given twice, since takeOption removes only its first occurrence.
    for (const QString &a : std::as_const(args))
        if (a.startsWith(QLatin1String("--")))
            throw UsageError{QStringLiteral("render: unknown option %1").arg(a)};
    RenderRequest r;
    // The heading must survive the code page, as anything the coordinator types does.
    if (!heading.isEmpty()) {
        // Called only for its exception; the heading is kept as Unicode.
        toCp1251(heading.first(), QStringLiteral("--heading"));
        r.heading = heading.first();
    }
    r.output = calls ? RenderRequest::Calls : out.isEmpty() ? RenderRequest::Pdf : RenderRequest::Docx;
    // The check for exactly one output guarantees that pdfOut has a value when neither calls nor
    // out is set.
    r.target = calls ? QString() : out.isEmpty() ? pdfOut.first() : out.first();
    QFile file(templatePath.first());
    if (!openRegularFile(file))
        throw IoError::cannotOpen(templatePath.first());
    r.templateText = file.readAll();
    // The bytes from readAll alone cannot tell a failed read from a short or empty template, so
    // the error state is asked.
    if (file.error() != QFileDevice::NoError)
        throw IoError::cannotRead(templatePath.first());
    r.works = args;
    return r;
}

void renderRequest(const RenderRequest &request, WordProcessor &wp, const std::function<void()> &finish)
{
    try {
        wp.addDocument();
        wp.setVisible(true);
        if (request.heading) {
            wp.setFontBold(-2);
            wp.typeText(*request.heading + QLatin1Char('\r'));
            wp.setFontBold(0);
        }
        for (const QString &work : request.works)
            RenderWork(work, request.templateText, wp);
    } catch (...) {
        finish();
        throw;
    }
    // Outside the try block, so that an exception from finish itself does not make it run a second
    // time.
    finish();
}

QString pdfProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    // Built, the two lie side by side; installed, the helper is with the suite's other programs.
    for (const QString &candidate :
         {here.filePath(QStringLiteral("lumo-pdf")), here.filePath(QStringLiteral(LUMO_PDF_FROM_TOOL))}) {
        // A directory of that name or a file without execute permission is passed over, and the
        // next candidate is tried.
        const QFileInfo f(candidate);
        if (f.isFile() && f.isExecutable())
            return f.absoluteFilePath();
    }
    return {};
}

} // namespace lumo::tool
