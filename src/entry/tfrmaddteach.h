#pragma once

#include "store/workfile.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lumo {

struct Services;

// "Добавить научного руководителя": one supervisor's record; the two phone fields are
// kept as they come, not shown.
class TfrmAddTeach : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAddTeach(Services &services, QWidget *parent = nullptr);

    void setRecord(const TDataTeach &record);
    const TDataTeach &record() const { return m_record; }

    void btn_okClick();

private:
    void nameEdited(QLineEdit *edit);

    Services &m_services;
    TDataTeach m_record;

    QTabWidget *pc_teach;
    QLineEdit *edt_surname;
    QLineEdit *edt_name;
    QLineEdit *edt_secondname;
    QLineEdit *edt_work;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
};

} // namespace lumo
