#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lumo {

struct Services;

// A document stored in a work file: its number k (tag f<k>) and the name it is written
// under, which keeps only the last part of the stored name, so that no stored name can
// lead a write out of the chosen folder.
struct StoredDocument
{
    int number = 0;
    QString shownName; // the stored name as the list shows it
    QString fileName;  // a plain file name, unique within the work (letter case ignored)
};

// f1, f2, ... of the work's "files" up to the first missing number. Throws IoError.
QList<StoredDocument> storedDocuments(const QString &workPath);

enum class ExtractOutcome { Written, Damaged, Missing };
// Decodes document f<number> of the work into targetPath (written whole through
// SaveFile). Throws IoError when a file fails.
ExtractOutcome extractStoredDocument(const QString &workPath, int number, const QString &targetPath);

// The file menu of the work window's document list.
class WorkDocuments
{
public:
    WorkDocuments(Services &services, QString workPath, QString tempFolder);

    // Called with true before a document is decoded and with false after it.
    void setBusyHook(std::function<void(bool)> hook) { m_busy = std::move(hook); }

    // Rereads the list of stored documents from the work file.
    void reload();
    const QList<StoredDocument> &documents() const { return m_documents; }

    // "Открыть": decodes the document into the temporary folder and opens it.
    void open(int index);
    // "Извлечь все и открыть": every document into the temporary folder, then opens one.
    void extractAllAndOpen(int index);
    // "Извлечь все ...": every document into a folder the user chooses. A file of the same
    // name already there is replaced only when the user agrees.
    void extractAll();

private:
    // Writes the document into folder; the path written, or empty after a message.
    QString extract(const StoredDocument &doc, const QString &folder, bool askBeforeReplacing);
    bool validIndex(int index);
    void openExtracted(const StoredDocument &doc, const QString &path);

    Services &m_services;
    QString m_workPath;
    QString m_tempFolder;
    QList<StoredDocument> m_documents;
    std::function<void(bool)> m_busy;
};

} // namespace lumo
