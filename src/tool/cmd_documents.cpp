/*
 * Hands PDF requests to a separate program and renders the others here, either as a printed log of
 * the word processor's calls or as a saved document. For those two, renderRequest works on the
 * common WordProcessor interface and gets a callback that delivers the result.
 */
#include "tool/common.h"
#include "tool/render.h"

#include "platform/docxwordprocessor.h"
#include "platform/recordingwordprocessor.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/readfile.h"

#include <QProcess>

namespace lumo::tool {

int cmdRender(QStringList args)
{
    const RenderRequest request = parseRender(args);
    if (request.output == RenderRequest::Pdf) {
        const QString program = pdfProgram();
        if (program.isEmpty())
            throw UsageError{QStringLiteral("render --pdf: the program lumo-pdf is not installed beside lumo-tool")};
        QProcess pdf;
        // The child writes straight to this tool's own streams, so its output need not be read
        // here.
        pdf.setProcessChannelMode(QProcess::ForwardedChannels);
        pdf.start(program, args);
        // -1 waits without limit, where the default gives up after 30 seconds. A program that
        // failed to start also ends here.
        if (!pdf.waitForFinished(-1) || pdf.exitStatus() != QProcess::NormalExit)
            throw UsageError{QStringLiteral("render --pdf: %1 did not finish: %2").arg(program, pdf.errorString())};
        return pdf.exitCode();
    }
    RecordingWordProcessor recording;
    DocxWordProcessor document;
    WordProcessor &wp = request.output == RenderRequest::Calls ? static_cast<WordProcessor &>(recording) : document;
    renderRequest(request, wp, [&] {
        if (request.output == RenderRequest::Calls)
            printRaw(recording.log().toUtf8());
        else
            document.save(request.target);
    });
    return 0;
}

} // namespace lumo::tool
