#pragma once

#include "store/workwriter.h"

#include <QList>
#include <QString>

namespace lumo {

struct Services;

// The file list's pop-up menu: a document is opened with the desktop's program for it,
// one stored in a work file is decoded first. Messages go through services.prompter.
class WorkDocuments
{
public:
    explicit WorkDocuments(Services &services) : m_services(services) {}

    // "Открыть": a stored document through a copy in the temporary folder.
    void open(const AttachmentRow &row);
    // "Извлечь все и открыть": every stored document into the temporary folder, then the
    // one of the row opened there.
    void extractAllAndOpen(const QList<AttachmentRow> &rows, int row);
    // "Извлечь все ...": every stored document into a folder the user chooses, asking
    // before a file there is replaced.
    void extractAll(const QList<AttachmentRow> &rows);

private:
    // A stored document decoded into the folder; its path, or empty after a message.
    QString extractStored(const AttachmentRow &row, const QString &folder, bool askBeforeReplacing);
    void openFile(const QString &path);

    Services &m_services;
};

} // namespace lumo
