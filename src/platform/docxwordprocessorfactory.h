#pragma once

#include "platform/wordprocessor.h"
#include "store/tempfolder.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace lumo {

class Launcher;
class Prompter;

// Each export gets a new .docx document; at its end the document is written to the
// folder under a new name and opened with the desktop's default program. The export's
// own message then names the file.
class DocxWordProcessorFactory : public WordProcessorFactory
{
public:
    // folder: where documents go, ending with a separator; empty for TempFolder().
    DocxWordProcessorFactory(Launcher &launcher, Prompter &prompter, QString folder = QString());

    std::unique_ptr<WordProcessor> start() override;
    void finish(WordProcessor &processor) override;

    // "Люмо — экспорт YYYY-MM-DD HH-MM-SS.docx" in the folder, with " (2)", " (3)", ...
    // before the extension while the name is taken.
    QString documentName(const QDateTime &when, int attempt) const;
    // The path of the last document written.
    const QString &lastPath() const { return m_lastPath; }
    QString lastDocument() const override { return m_lastPath; }

    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

private:
    Launcher &m_launcher;
    Prompter &m_prompter;
    QString m_folder;
    QString m_lastPath;
};

} // namespace lumo
