#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumo {
class WordProcessor;
}

namespace lumo::tool {

// What "render" is asked for, its usage checked and its template read.
struct RenderRequest
{
    enum Output { Calls, Docx, Pdf };
    Output output = Calls;
    QString target; // the .docx or .pdf to write
    std::optional<QString> heading;
    QByteArray templateText;
    QStringList works;
};

// Throws UsageError for wrong usage and IoError for a template that cannot be read.
RenderRequest parseRender(QStringList args);

// Renders the works into wp, then calls finish, which hands the result out: also when a
// work fails, as the export keeps what was typed before the failure.
void renderRequest(const RenderRequest &request, WordProcessor &wp, const std::function<void()> &finish);

// The program that lays out PDF, beside the tool: it needs fonts, and so Qt Gui, which
// the tool itself does not link. Empty when it is not there.
QString pdfProgram();

} // namespace lumo::tool
