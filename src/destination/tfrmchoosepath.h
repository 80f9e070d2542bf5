#pragma once

#include "platform/removabledrives.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumo {

struct Services;
class CdBurner;
class TfrmProgress;

enum class DestinationChoice { RemovableDrive, Cd, OtherFolder };

// "Сохранить данные": where the data-entry program, a work or the database goes: a
// removable drive, the disc recorder or any folder. Created once and kept, so a showing
// starts from the choice and folder of the one before.
class TfrmChoosePath : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmChoosePath(Services &services, QWidget *parent = nullptr);

    DestinationChoice choice() const;
    // Set by "&OK": the destination folder, ending with a separator (for the disc, the
    // recorder as it names itself).
    const QString &DestinationPath() const { return m_destinationPath; }
    CdBurner *burner() const { return m_burner; }
    const QList<RemovableDrive> &drives() const { return m_drives; }

    // After a write has been started: a progress window while the disc is written, then
    // the outcome of that write as a message.
    void waitForBurn();

    // Handlers of the controls.
    void FormActivate();
    void rb_Click();
    void btn_browseClick();
    void btn_okClick();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateEnabled();
    void showSessions();
    void fitContents();

    Services &m_services;
    CdBurner *m_burner;
    QList<RemovableDrive> m_drives;
    QString m_destinationPath;
    TfrmProgress *m_progress = nullptr;

    QLabel *lbl_heading;
    QRadioButton *rb_rdrive;
    QComboBox *cb_rdrive;
    QRadioButton *rb_Burn;
    QLabel *lbl_sessions;
    QRadioButton *rb_path;
    QLineEdit *edt_path;
    QPushButton *btn_browse;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
};

} // namespace lumo
