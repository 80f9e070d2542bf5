#include "browse/basepage.h"

namespace lumo {

BasePage::BasePage(Services &services, const QString &programFolder, const QString &baseFolder, QWidget *parent)
    : QWidget(parent), m_services(services), m_programFolder(programFolder), m_baseFolder(baseFolder)
{
}

void BasePage::open(const ConfigLines &)
{
}

} // namespace lumo
