#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lumo {

class Launcher;
class LinkLabel;

// "О программе": what the package is, and the two web pages behind it.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    TfrmAbout(Launcher &launcher, QWidget *parent = nullptr);

    // Shows the folder that holds the database, as a link that opens it.
    void setDatabaseFolder(const QString &folder);

    void lbl_authorClick();
    void lbl_programClick();
    void lbl_baseClick();
    void btn_closeClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Launcher &m_launcher;
    QLabel *img_lumo_logo;
    QLabel *lbl_heading;
    QPlainTextEdit *mm_about;
    LinkLabel *lbl_author;
    LinkLabel *lbl_program;
    QLabel *lbl_baseCaption;
    LinkLabel *lbl_base;
    QString m_databaseFolder;
    QPushButton *btn_close;
};

} // namespace lumo
