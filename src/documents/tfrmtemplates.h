#pragma once

#include "store/templatesfile.h"

#include <QByteArray>
#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextBrowser;
class QTimer;
class QPlainTextEdit;
class QPushButton;

namespace lumo {

struct Services;

// "Экспорт в Word": picks, writes or edits the template an export plays. The saved
// templates live in templates.ldx in the working directory; the editor's text is what
// the export takes, saved or not. Accepted only through "&Продолжить".
class TfrmTemplates : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTemplates(Services &services, QWidget *parent = nullptr);

    // The editor's text as cp1251 with CR LF line breaks (what "&Продолжить" let through).
    QByteArray templateText() const;
    // Whether the window closed through "Экспорт в PDF" rather than "&Продолжить".
    bool pdfChosen() const { return m_pdf; }
    // The work the preview is rendered for (the export's first); empty: no preview.
    void setPreviewWork(const QString &path);
    // Renders the editor's text for the preview work now (it also follows typing).
    void refreshPreview();

    void FormActivate();
    void UpdateForm();
    void ShowTemplate();
    void cb_templatesChange();
    void btn_addClick();
    void btn_deleteClick();
    void btn_saveClick();
    void Button1Click();
    void btn_pdfClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The editor's text, or none after telling the user which character cannot be kept.
    std::optional<QByteArray> editorBytes();
    // Refuses a name or text line that would read as one of the file's own markers.
    bool refuseReserved(const QByteArray &name, const QByteArray &text);
    void fillList();
    void selectQuietly(int index);
    // The tag word list and the preview beside the editor.
    QWidget *buildTagList();
    QWidget *buildPreview();
    void insertTagWord(QListWidgetItem *item);

    Services &m_services;
    TemplatesFile m_store;

    QLabel *Label13;
    QPlainTextEdit *memo_text;
    QLabel *Label11;
    QComboBox *cb_templates;
    QPushButton *btn_add;
    QPushButton *btn_delete;
    QPushButton *btn_save;
    QPushButton *Button1;
    QPushButton *btn_pdf;
    bool m_pdf = false;

    QListWidget *lb_tags;
    QTextBrowser *tb_preview;
    QLabel *lbl_preview;
    QTimer *m_previewTimer;
    QString m_previewWork;
};

} // namespace lumo
