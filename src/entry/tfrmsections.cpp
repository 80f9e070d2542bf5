/*
 * Fills the section dialog from its own copy of the group's tree, which later code and description
 * lookups read.
 */
#include "entry/tfrmsections.h"

namespace lumo {

TfrmSections::TfrmSections(Services &services, QWidget *parent)
    : SectionTreeDialog(services, QStringLiteral("TfrmSections"), QStringLiteral("SectTreeView"), parent)
{
}

void TfrmSections::UpdateSections(const GroupSections &sections)
{
    m_sections = sections;
    fillTree(m_sections.tree());
}

} // namespace lumo
