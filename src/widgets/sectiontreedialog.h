#pragma once

#include "config/sectiontable.h"

#include <QByteArray>
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace lumo {

struct Services;

// "Секция": a symposium and section tree with the selected section's description below
// it, accepted with the chosen code. The coordinator's program and the data-entry
// program fill it from their own tables.
class SectionTreeDialog : public QDialog
{
    Q_OBJECT
public:
    // The code of the selected node; empty when none is selected.
    QByteArray GetSelectedSection() const;
    // The code of the last OK (or closing double click).
    const QByteArray &chosenCode() const { return m_chosen; }
    QTreeWidget *tree() const { return m_tree; }
    QString description() const;

    void btn_okClick();

protected:
    SectionTreeDialog(Services &services, const QString &objectName, const QString &treeName, QWidget *parent);

    // Replaces the tree; no node is selected afterwards.
    void fillTree(const QList<SectionNode> &roots);
    // The code behind a node: roots from 1, children from 1, 0 for the root itself.
    virtual QByteArray codeAt(int rootPos, int childPos) const = 0;
    virtual std::optional<Lines> descriptionOf(const QByteArray &code) const = 0;

    void treeDoubleClicked();
    void treeSelectionChanged();

private:
    Services &m_services;
    QByteArray m_chosen;
    QTreeWidget *m_tree;
    QPlainTextEdit *Memo_desc;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
};

} // namespace lumo
