#pragma once

#include "config/sectiontable.h"

#include <QByteArray>
#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumo {

struct Services;

// "Секция": picks one symposium or section from the configuration's tree, showing the
// section's description below it. Accepted with the chosen code.
class TfrmChooseViewSections : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmChooseViewSections(Services &services, QWidget *parent = nullptr);

    // Rebuilds the tree and tables from a fresh configuration; no node is selected.
    void FormActivate();
    // The code of the selected node; empty when none is selected.
    QByteArray GetSelectedSection() const;
    int getNumbOfInd(int k) const { return lumo::getNumbOfInd(m_tables.symposiums, k); }
    std::optional<Lines> GetDescriptionSection() const;
    // The code of the last OK (or closing double click).
    const QByteArray &chosenCode() const { return m_chosen; }
    // The "direction" codes of the configuration the tree was built from.
    const ConfigLines &config() const { return m_config; }

    void btn_okClick();
    void TreeViewDblClick();
    void TreeViewChange();

    QTreeWidget *tree() const { return TreeView; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Services &m_services;
    ConfigLines m_config;
    SectionTables m_tables;
    QByteArray m_chosen;

    QLabel *Label1;
    QLabel *Label2;
    QTreeWidget *TreeView;
    QGroupBox *GroupBox1;
    QPlainTextEdit *Memo_desc;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
};

} // namespace lumo
