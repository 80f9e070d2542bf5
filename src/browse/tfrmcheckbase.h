#pragma once

#include "browse/basecheck.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

namespace lumo {

struct Services;
class WorkFiler;

// "Проверка базы": the problems of the base, work by work, with the works opened in
// the viewer or the data-entry program from here, duplicates deleted, and the list
// printed or saved as text. The checking itself is checkBase.
class TfrmCheckBase : public QDialog
{
    Q_OBJECT
public:
    TfrmCheckBase(Services &services, QWidget *parent = nullptr);
    ~TfrmCheckBase() override;

    // Handed over by the main window before each showing.
    void setFolders(const QString &programFolder, const QString &baseFolder);
    // Checks the base again and shows the result.
    void runCheck();
    const BaseCheckResult &result() const { return m_result; }
    // Whether a work was edited or deleted from here since setFolders.
    bool changedBase() const { return m_changed; }

    void btn_viewClick();
    void btn_editClick();
    void btn_deleteClick();
    void btn_printClick();
    void btn_saveClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void updateButtons();
    int selectedRow() const;
    void runModule(const QString &program, const QString &argument);

    Services &m_services;
    QString m_programFolder;
    QString m_baseFolder;
    BaseCheckResult m_result;
    WorkFiler *m_filer = nullptr;
    bool m_changed = false;

    QLabel *lbl_summary = nullptr;
    QTableWidget *lv_problems = nullptr;
    QPushButton *btn_view = nullptr;
    QPushButton *btn_edit = nullptr;
    QPushButton *btn_delete = nullptr;
    QPushButton *btn_refresh = nullptr;
    QPushButton *btn_print = nullptr;
    QPushButton *btn_save = nullptr;
    QPushButton *btn_close = nullptr;
};

} // namespace lumo
