/*
 * Opens and extracts the documents of the file list. A row stored in a work file is first decoded
 * by extractStored, which reports its own failures and then returns an empty path; a row on disk
 * is opened straight from its folder. Copies meant for opening go to the temporary folder, those
 * meant for keeping to a folder the user picks.
 */
#include "entry/workdocuments.h"

#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/attachments.h"
#include "store/cp1251.h"
#include "store/leftovers.h"
#include "store/paths.h"
#include "store/tempfolder.h"

#include <QFileInfo>

namespace lumo {

QString WorkDocuments::extractStored(const AttachmentRow &row, const QString &folder, bool askBeforeReplacing)
{
    const QString workPath = storedSourcePath(row.source);
    // A name code page 1251 cannot hold becomes an empty line; when no file name comes out of it,
    // the lookup is skipped and the document is reported as not found.
    const QByteArray nameLine = cp1251::fromUnicode(row.name).value_or(QByteArray());
    const QString fileName = attachmentFileName(nameLine);
    const TagRange found = fileName.isEmpty() ? TagRange() : findAttachment(workPath, nameLine);
    if (!found.found()) {
        m_services.prompter.error(QStringLiteral("Файл «%1» не найден в файле работы %2").arg(row.name, workPath));
        return QString();
    }
    const QString target = withSlash(folder) + fileName;
    // Without the flag a file of the same name is replaced silently. A declined question also
    // gives an empty path, but no message.
    if (askBeforeReplacing && QFileInfo::exists(target)
        && !m_services.prompter.question(
            QStringLiteral("Файл «%1» уже есть в выбранной папке. Заменить его?").arg(target)))
        return QString();
    if (!extractAttachment(workPath, found, target)) {
        m_services.prompter.error(
            QStringLiteral("Файл «%1» в файле работы повреждён и не может быть извлечён").arg(row.name));
        return QString();
    }
    // A copy only to be opened does not outlive the program; one the user saved does.
    if (!askBeforeReplacing)
        removeAtExit(target);
    return target;
}

void WorkDocuments::openFile(const QString &path)
{
    // A document is opened with the desktop's program for it, never started itself.
    if (!m_services.launcher.openDocument(path))
        m_services.prompter.information(QStringLiteral("Не удалось открыть файл %1").arg(path));
}

void WorkDocuments::open(const AttachmentRow &row)
{
    if (!isStoredSource(row.source)) {
        openFile(withSlash(row.source) + row.name);
        return;
    }
    const QString path = extractStored(row, TempFolder(), false);
    if (!path.isEmpty())
        openFile(path);
}

void WorkDocuments::extractAllAndOpen(const QList<AttachmentRow> &rows, int row)
{
    // The row is checked before it indexes the list: -1 or a row on disk extracts nothing at all.
    if (row < 0 || row >= rows.size() || !isStoredSource(rows[row].source))
        return;
    QString selected;
    for (int i = 0; i < rows.size(); ++i) {
        if (!isStoredSource(rows[i].source))
            continue;
        const QString path = extractStored(rows[i], TempFolder(), false);
        // Stays empty when this row fails; the other rows are still extracted, but nothing is
        // opened.
        if (i == row)
            selected = path;
    }
    if (!selected.isEmpty())
        openFile(selected);
}

void WorkDocuments::extractAll(const QList<AttachmentRow> &rows)
{
    const QString folder = m_services.prompter.chooseFolder(QStringLiteral("Выберите папку"), QString());
    if (folder.isEmpty())
        return;
    // A failed or declined row does not stop the rows after it.
    for (const AttachmentRow &r : rows)
        if (isStoredSource(r.source))
            extractStored(r, folder, true);
}

} // namespace lumo
