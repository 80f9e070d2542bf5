// lumo-pdf: lays out "lumo-tool render --pdf" with Qt's fonts, so that the tool itself
// links Qt Core alone. It takes the render subcommand's arguments.
#include "platform/pdfwordprocessor.h"
#include "tool/common.h"
#include "tool/render.h"

#include <QGuiApplication>

using namespace lumo;
using namespace lumo::tool;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The configuration the tool would read: from the same folders, by the same rule.
    useProgramDataFolder();
    return runReported("render", [&] {
        const RenderRequest request = parseRender(app.arguments().mid(1));
        if (request.output != RenderRequest::Pdf)
            throw UsageError{QStringLiteral("render: this program writes PDF only (--pdf OUT.pdf)")};
        PdfWordProcessor pdf;
        renderRequest(request, pdf, [&] { pdf.save(request.target); });
        return 0;
    });
}
