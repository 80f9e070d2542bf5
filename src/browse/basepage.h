#pragma once

#include "config/config.h"

#include <QString>
#include <QWidget>

namespace lumo {

struct Services;

// The database page (PL_Base) above its bottom bar: age-group chooser, works list and
// its buttons. The main window owns the bottom bar with "&Назад".
class BasePage : public QWidget
{
    Q_OBJECT
public:
    BasePage(Services &services, const QString &programFolder, const QString &baseFolder, QWidget *parent = nullptr);

    // Show database page: the chooser from GroupChoices(config), entry 0, FillGroupList(0).
    void open(const ConfigLines &config);

signals:
    void searchRequested();   // "(Поиск)"
    void sectionsRequested(); // "(По направлениям)"

private:
    Services &m_services;
    QString m_programFolder;
    QString m_baseFolder;
};

} // namespace lumo
