#pragma once

#include "store/workfile.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lumo {

class PhoneEdit;
struct Services;

// "Добавить участника": one author's record. Fields that the form does not show (date
// of birth, address, identity document) are kept as they come and given back on OK.
class TfrmAddChild : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAddChild(Services &services, QWidget *parent = nullptr);

    void setRecord(const TDataChild &record);
    // The record of the last OK.
    const TDataChild &record() const { return m_record; }

    void btn_okClick();
    QTabWidget *pages() const { return pc_child; }

private:
    void nameEdited(QLineEdit *edit);
    void surnameEdited();
    void phoneIncomplete();
    void focusField(QWidget *field);

    Services &m_services;
    TDataChild m_record;
    // OK has just said a phone is incomplete: the field's own notice would repeat it.
    bool m_phoneReported = false;

    QTabWidget *pc_child;
    QWidget *ts_personal;
    QWidget *ts_parents;
    QWidget *ts_document; // present, never shown
    QLineEdit *edt_surname;
    QLineEdit *edt_name;
    QLineEdit *edt_secondname;
    PhoneEdit *edtm_phone;
    QComboBox *cmb_type;
    QComboBox *cmb_name;
    QLineEdit *_edt_numb;
    QComboBox *edt_grade;
    QLineEdit *edt_mail;
    QLineEdit *edt_fathersurname;
    QLineEdit *edt_fathername;
    QLineEdit *edt_fathersecondname;
    PhoneEdit *edtm_fatherphone;
    QLineEdit *edt_mothersurname;
    QLineEdit *edt_mothername;
    QLineEdit *edt_mothersecondname;
    PhoneEdit *edtm_motherphone;
    QLineEdit *edt_school;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
};

} // namespace lumo
