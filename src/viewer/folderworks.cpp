#include "viewer/folderworks.h"

#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"

namespace lumo {

QList<FolderWork> listFolderWorks(const QString &folder, const ConfigLines &config)
{
    QList<FolderWork> out;
    for (const QString &file : ListFiles(folder, QStringLiteral("*.ldx"))) {
        std::optional<WorkHeadline> work;
        try {
            work = readWorkHeadline(file);
        } catch (const IoError &) {
            // The list is refilled at every activation: an error box here would come
            // back each time it is closed.
            continue;
        }
        if (!work)
            continue;
        const QByteArray code = work->section ? *work->section : QByteArray();
        FolderWork row;
        row.file = file;
        row.group = cp1251::toUnicode(work->group.value_or(QByteArray()));
        row.section = cp1251::toUnicode("(" + code + ") " + SectionCaption(config, code));
        row.author = cp1251::toUnicode(work->firstAuthorName());
        row.theme = cp1251::toUnicode(work->theme.value_or(QByteArray()));
        out.append(row);
    }
    return out;
}

} // namespace lumo
