/*
 * Asks for a target path before any work file is read, then builds the rows, hands them to the
 * writer and turns an Error from either stage into an error box.
 */
#include "browse/worktableexport.h"

#include "browse/worktable.h"
#include "platform/busycursor.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/errors.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

namespace lumo {

void exportWorkTable(Services &services, const ConfigLines &config, const QString &baseFolder, const QStringList &files)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path =
        services.prompter.saveFile(QStringLiteral("Сохранить таблицу работ"),
                                   QStringLiteral("Таблица Excel|*.xlsx|Текст CSV, поля через «;»|*.csv"),
                                   QDir(folder).filePath(defaultTableName(QDate::currentDate())));
    if (path.isEmpty())
        return;
    try {
        const BusyCursor busy;
        // All rows are built before the writer is called, so a work that cannot be read leaves an
        // existing target file untouched.
        writeWorkTable(workTableRows(config, baseFolder, files), path);
    } catch (const Error &e) {
        services.prompter.error(e.message());
    }
}

} // namespace lumo
