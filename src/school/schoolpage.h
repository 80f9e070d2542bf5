#pragma once

#include <QString>
#include <QWidget>

namespace lumo {

struct Services;

// The fields of the school information page (PL_Info) above its bottom bar; the main
// window owns the bar with "&Сохранить" and "&Назад" and forwards to load() and save().
class SchoolPage : public QWidget
{
    Q_OBJECT
public:
    SchoolPage(Services &services, const QString &baseFolder, QWidget *parent = nullptr);

    // The loading stage: fills the fields from info.ldx; true when a valid file was
    // loaded (the Back button is then enabled).
    bool load();
    // "&Сохранить": checks and writes info.ldx; true when it was written.
    bool save();

private:
    Services &m_services;
    QString m_baseFolder;
};

} // namespace lumo
