#pragma once

#include <QDialog>
#include <QLocale>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

struct Services;

// "Номинация": the jury's verdict on one work. Accepted when a value was stored.
class TfrmNomination : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNomination(Services &services, QWidget *parent = nullptr);

    // The database folder holding comments.ldx and the work's full path; before showing.
    void setWork(const QString &baseFolder, const QString &workFile);
    // The regional settings the points are read and written with (the system's by default).
    void setNumberLocale(const QLocale &locale) { m_locale = locale; }

    void FormShow();
    void btn_okClick();
    void btn_cancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Services &m_services;
    QString m_baseFolder;
    QString m_workFile;
    QLocale m_locale = QLocale::system();

    QLabel *lbl_prompt;
    QLabel *lbl_work;
    QComboBox *cmb_diploma;
    QLineEdit *edt_score;
    QCheckBox *cb_young;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
};

} // namespace lumo
