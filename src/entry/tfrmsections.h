#pragma once

#include "entry/groupsections.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace lumo {

struct Services;

// "Секция" of the data-entry program: the sections the chosen age group may enter,
// with the description of the selected one. Accepted with the chosen code.
class TfrmSections : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSections(Services &services, QWidget *parent = nullptr);

    // Shows the group's tree; no node selected.
    void UpdateSections(const GroupSections &sections);
    QByteArray GetSelectedSection() const;
    const QByteArray &chosenCode() const { return m_chosen; }

    void btn_okClick();
    void SectTreeViewDblClick();
    void SectTreeViewChange();

    QTreeWidget *tree() const { return SectTreeView; }
    QString description() const;

private:
    Services &m_services;
    GroupSections m_sections;
    QByteArray m_chosen;

    QTreeWidget *SectTreeView;
    QPlainTextEdit *Memo_desc;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
};

} // namespace lumo
