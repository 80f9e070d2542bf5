/*
 * Fills the section tree from the configuration and answers the base dialog's questions about a
 * node's code and description. Both answers come from m_tables, which FormActivate parses anew at
 * each showing.
 */
#include "browse/tfrmchooseviewsections.h"

namespace lumo {

TfrmChooseViewSections::TfrmChooseViewSections(Services &services, QWidget *parent)
    : SectionTreeDialog(services, QStringLiteral("TfrmChooseViewSections"), QStringLiteral("TreeView"), parent)
{
}

void TfrmChooseViewSections::showEvent(QShowEvent *event)
{
    // Comes before the base class handles the event, so the tree is rebuilt from the current
    // configuration by then.
    FormActivate();
    SectionTreeDialog::showEvent(event);
}

void TfrmChooseViewSections::FormActivate()
{
    m_config = LoadConfig().value_or(ConfigLines());
    m_tables = parseSectionTables(m_config);
    fillTree(buildSectionTree(m_config, m_tables));
}

QByteArray TfrmChooseViewSections::codeAt(int rootPos, int childPos) const
{
    return selectedSectionCode(m_tables, rootPos, childPos);
}

std::optional<Lines> TfrmChooseViewSections::descriptionOf(const QByteArray &code) const
{
    return sectionDescription(m_tables.outer, code);
}

} // namespace lumo
