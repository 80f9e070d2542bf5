#pragma once

#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <optional>

namespace lumo {

// Every message box and standard dialog a window shows goes through here, so that
// tests can answer them and read back the exact texts.
class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual void information(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    // An error whose technical cause (a tool's own words) is kept out of the text and
    // shown on request.
    virtual void errorWithDetails(const QString &text, const QString &details)
    {
        Q_UNUSED(details);
        error(text);
    }
    // Yes/No with the question icon; true for Yes.
    virtual bool question(const QString &text) = 0;
    // None when the user cancels.
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &initial) = 0;
    // filter in the "Description|*.ext|Other|*.*" form; empty list when cancelled.
    virtual QStringList openFiles(const QString &caption, const QString &filter, bool multiple) = 0;
    // Empty when cancelled.
    virtual QString chooseFolder(const QString &caption, const QString &start) = 0;
    // The file to write, starting at suggested (a full path); filter as for openFiles.
    // A name typed without an extension gets the chosen filter's. Empty when cancelled.
    virtual QString saveFile(const QString &caption, const QString &filter, const QString &suggested) = 0;
};

} // namespace lumo
