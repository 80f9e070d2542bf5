#include "school/schoolpage.h"

namespace lumo {

SchoolPage::SchoolPage(Services &services, const QString &baseFolder, QWidget *parent)
    : QWidget(parent), m_services(services), m_baseFolder(baseFolder)
{
}

bool SchoolPage::load()
{
    return false;
}

bool SchoolPage::save()
{
    return false;
}

} // namespace lumo
