#pragma once

#include "entry/groupsections.h"
#include "widgets/sectiontreedialog.h"

namespace lumo {

struct Services;

// "Секция" of the data-entry program: the sections the chosen age group may enter,
// with the description of the selected one. Accepted with the chosen code.
class TfrmSections : public SectionTreeDialog
{
    Q_OBJECT
public:
    explicit TfrmSections(Services &services, QWidget *parent = nullptr);

    // Shows the group's tree; no node selected.
    void UpdateSections(const GroupSections &sections);

    void SectTreeViewDblClick() { treeDoubleClicked(); }
    void SectTreeViewChange() { treeSelectionChanged(); }

protected:
    QByteArray codeAt(int rootPos, int childPos) const override { return m_sections.codeAt(rootPos, childPos); }
    std::optional<Lines> descriptionOf(const QByteArray &code) const override { return m_sections.description(code); }

private:
    GroupSections m_sections;
};

} // namespace lumo
