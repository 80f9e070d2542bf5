#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

namespace lumo {

class Prompter;
class TfrmChoosePath;
struct Services;

// Passes the works on to another computer: "Отправка базы данных" copies the whole
// database folder, "Экспорт" of the search and sections windows a flat folder of the
// listed works with the viewer and an autorun file. Both go to a new LumoBase folder on a
// removable drive or in a folder, or onto a disc.
class DatabaseSender
{
public:
    // The destination dialog runs through services.dialogs; messages go to services.prompter.
    DatabaseSender(TfrmChoosePath &dialog, Services &services);

    void sendBase(const QString &baseFolder);
    void exportWorks(const QStringList &rowFiles);

    // Where an export is put together: TempFolder() + "LumoTmp/".
    static QString stagingFolder();
    // Empties the staging folder and fills it: Autorun.inf, Viewer.exe and a copy of each
    // work. False when it could not be built at all (the message has been shown).
    bool buildExport(const QStringList &rowFiles);
    // "LumoBase", or "LumoBase(N)" for the smallest N whose folder does not exist.
    static QString LumoBaseName(const QString &destinationPath);
    static QByteArray autorunBytes();

private:
    // The folder routes: a new LumoBase folder at the destination gets a copy of source.
    // The folder made, ending in a separator; empty when the copy failed (and was reported).
    QString copyToDestination(const QString &source);

    TfrmChoosePath &m_dialog;
    Services &m_services;
    Prompter &m_prompter;
};

} // namespace lumo
