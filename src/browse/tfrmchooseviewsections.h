#pragma once

#include "config/sectiontable.h"
#include "widgets/sectiontreedialog.h"

namespace lumo {

struct Services;

// "Секция": picks one symposium or section from the configuration's tree, showing the
// section's description below it. Accepted with the chosen code.
class TfrmChooseViewSections : public SectionTreeDialog
{
    Q_OBJECT
public:
    explicit TfrmChooseViewSections(Services &services, QWidget *parent = nullptr);

    // Rebuilds the tree and tables from a fresh configuration; no node is selected.
    void FormActivate();
    int getNumbOfInd(int k) const { return lumo::getNumbOfInd(m_tables.symposiums, k); }
    std::optional<Lines> GetDescriptionSection() const { return descriptionOf(GetSelectedSection()); }
    // The "direction" codes of the configuration the tree was built from.
    const ConfigLines &config() const { return m_config; }

    void TreeViewDblClick() { treeDoubleClicked(); }
    void TreeViewChange() { treeSelectionChanged(); }

protected:
    void showEvent(QShowEvent *event) override;
    QByteArray codeAt(int rootPos, int childPos) const override;
    std::optional<Lines> descriptionOf(const QByteArray &code) const override;

private:
    ConfigLines m_config;
    SectionTables m_tables;
};

} // namespace lumo
