// lumo-pdf: lays out "lumo-tool render --pdf" with Qt's fonts, so that the tool itself
// links Qt Core alone. It takes the render subcommand's arguments.
#include "config/datafolder.h"
#include "platform/pdfwordprocessor.h"
#include "store/errors.h"
#include "tool/common.h"
#include "tool/render.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

using namespace lumo;
using namespace lumo::tool;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The configuration the tool would read: from the same folders, by the same rule.
    if (chooseProgramFolder(QCoreApplication::applicationDirPath()) == userDataFolder())
        setDataFallbackFolder(userDataFolder());
    try {
        const RenderRequest request = parseRender(app.arguments().mid(1));
        if (request.output != RenderRequest::Pdf)
            throw UsageError{QStringLiteral("render: this program writes PDF only (--pdf OUT.pdf)")};
        PdfWordProcessor pdf;
        renderRequest(request, pdf, [&] { pdf.save(request.target); });
        return 0;
    } catch (const UsageError &e) {
        std::fprintf(stderr, "lumo-tool: %s\n", e.message.toUtf8().constData());
    } catch (const Error &e) {
        std::fprintf(stderr, "lumo-tool: %s\n", e.what());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lumo-tool: render: %s\n", e.what());
    }
    return 2;
}
