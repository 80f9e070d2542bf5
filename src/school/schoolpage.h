#pragma once

#include "school/schoolform.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;

namespace lumo {

struct Services;
class PhoneEdit;

// The fields of the school information page (PL_Info) above its bottom bar; the main
// window owns the bar with "&Сохранить" and "&Назад" and forwards to load() and save().
class SchoolPage : public QWidget
{
    Q_OBJECT
public:
    // The height the main window gives the page above its button row.
    static constexpr int kAreaHeight = 439;

    SchoolPage(Services &services, const QString &baseFolder, QWidget *parent = nullptr);

    // The loading stage: fills the fields from info.ldx; true when a valid file was
    // loaded (the Back button is then enabled).
    bool load();
    // "&Сохранить": checks and writes info.ldx; true when it was written. A file that
    // cannot be written throws IoError.
    bool save();

    // What the fields hold, as the checks see it.
    SchoolForm form() const;

private slots:
    void edt_nameChange();
    void edtreg_phoneIncomplete();

private:
    void buildLayout();
    QString lineText(int line) const;
    void setLineText(int line, const QString &text);
    QWidget *fieldOf(int line) const;

    Services &m_services;
    QString m_baseFolder;
    // Data line 0: composed on saving, kept as loaded otherwise.
    QByteArray m_caption;

    QComboBox *cmb_city = nullptr;
    QComboBox *cmb_type = nullptr;
    QComboBox *cmb_name = nullptr;
    QLineEdit *edt_number = nullptr;
    QLineEdit *edt_address = nullptr;
    PhoneEdit *edtreg_phone = nullptr;
    QLineEdit *edt_email = nullptr;
    QLineEdit *edt_coordSurname = nullptr;
    QLineEdit *edt_coordName = nullptr;
    QLineEdit *edt_coordPatronymic = nullptr;
    PhoneEdit *edtreg_workPhone = nullptr;
    PhoneEdit *edtreg_homePhone = nullptr;
    QLineEdit *edt_dirSurname = nullptr;
    QLineEdit *edt_dirName = nullptr;
    QLineEdit *edt_dirPatronymic = nullptr;
    PhoneEdit *edtreg_secretaryPhone = nullptr;
    PhoneEdit *edtreg_fax = nullptr;
};

} // namespace lumo
