#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lumo {

class LinkLabel;
struct Services;

// "О программе": what the program is, and the two web pages behind it.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    // aboutText: what this program does, in a few paragraphs.
    TfrmAbout(Services &services, const QString &aboutText, QWidget *parent = nullptr);
    // The coordinator's program described.
    static QString coordinatorText();

    // Shows the folder that holds the database, as a link that opens it.
    void setDatabaseFolder(const QString &folder);

    void lbl_authorClick();
    void lbl_programClick();
    void lbl_baseClick();
    void btn_closeClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Services &m_services;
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
