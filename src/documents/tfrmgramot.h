#pragma once

#include <QDialog>
#include <QLocale>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lumo {

struct Services;

// "Информация о работе": a read-only summary of one work with its nomination, and the
// way into the viewer.
class TfrmGramot : public QDialog
{
    Q_OBJECT
public:
    // programFolder and baseFolder end with a separator.
    TfrmGramot(Services &services, QString programFolder, QString baseFolder, QWidget *parent = nullptr);

    void setNumberLocale(const QLocale &locale) { m_locale = locale; }

    // Fills the window from the work file; a file that is no work file is refused with a
    // message and leaves the window as it was.
    void LoadFile(const QString &workFile);
    const QString &shownWorkFile() const { return m_shownWorkFile; }
    QString text() const;

    void btn_viewClick();
    void btn_closeClick();

private:
    Services &m_services;
    QString m_programFolder;
    QString m_baseFolder;
    QLocale m_locale = QLocale::system();
    QString m_shownWorkFile;

    QLabel *lbl_heading;
    QPlainTextEdit *Memo_desc;
    QPushButton *btn_view;
    QPushButton *btn_close;
};

} // namespace lumo
