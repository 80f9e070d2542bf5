#pragma once

#include "entry/workdocuments.h"
#include "entry/workform.h"
#include "entry/worksave.h"

#include <QWidget>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace lumo {

class GroupChooser;
class LinkLabel;
class TfrmAbout;
class HelpWindow;
class TfrmAddChild;
class TfrmAddTeach;
class TfrmChoosePath;
class TfrmProgress;
class TfrmSections;
struct Services;

// The data-entry window: one research work is entered here and saved as one work file.
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    // argument: the work-file path from the command line, empty when there is none.
    TfrmMain(Services &services, ConfigLines config, QString argument, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Every modal dialog of the window goes through the runner (tests answer them).
    // The save's destination dialog and CD writing, the destination library's by default.
    void setDestination(WorkSaver::DestinationChooser chooser, WorkSaver::CdWriter cdWriter);

    // First activation: opens the argument when it names a file, else keeps it as the
    // save target. Runs once.
    void FormActivate();
    // Loads a work into the form; false when it is not a work file.
    bool LoadFile(const QString &path);

    void cb_groupCloseUp();
    void lbl_changeSectClick();
    void SetSection(const QByteArray &code);
    void lbl_addAutorClick();
    void lbl_editAutorClick();
    void lbl_delAutorClick();
    void lbl_addTeacherClick();
    void lbl_editTeacherClick();
    void lbl_delTeacherClick();
    void lbl_addFileClick();
    // Adds a document from disk when the list is enabled.
    void AddFile(const QString &path);
    void lbl_delFileClick();
    void mi_openClick();
    void mi_extractOpenClick();
    void mi_extractAllClick();
    void btn_saveClick();
    void btn_loadClick();
    void btn_helpClick();
    void mi_aboutClick();
    void lbl_creditClick();

    const WorkForm &form() const { return m_form; }
    const QString &saveTarget() const { return m_saveTarget; }
    QPlainTextEdit *memo(const QByteArray &tag) const;
    // Shows the page of a text tag.
    void showTextPage(const QByteArray &tag);
    // Menu items' enabled states for the current selection.
    void updateFileMenu();
    QMenu *fileMenu() const { return pm_files; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *buildBanner();
    QWidget *buildLeftColumn();
    QWidget *buildTexts();
    QWidget *buildBottomBar();
    void updateControls();
    void showSection();
    void fillAuthorList();
    void fillTeacherList();
    void fillFileList();
    void clearForm();
    // The form's record once every text can be saved and nothing mandatory is missing;
    // else none, with the pupil told and taken to what is wrong.
    std::optional<WorkRecord> recordForSave();
    int selectedFileRow() const;

    Services &m_services;
    WorkForm m_form;
    QString m_argument;
    QString m_saveTarget;
    bool m_placed = false;
    bool m_activated = false;
    WorkSaver m_saver;
    WorkDocuments m_documents;

    TfrmAddChild *m_addChild;
    TfrmAddTeach *m_addTeach;
    TfrmSections *m_sections;
    TfrmProgress *m_progress;
    TfrmAbout *m_about;
    HelpWindow *m_help = nullptr;
    TfrmChoosePath *m_choosePath;

    GroupChooser *cb_group;
    QLineEdit *edt_sect;
    LinkLabel *lbl_changeSect;
    QLineEdit *edt_theme;
    QListWidget *list_autors;
    LinkLabel *lbl_addAutor;
    LinkLabel *lbl_editAutor;
    LinkLabel *lbl_delAutor;
    QListWidget *list_teachers;
    LinkLabel *lbl_addTeacher;
    LinkLabel *lbl_editTeacher;
    LinkLabel *lbl_delTeacher;
    QTreeWidget *lv_files;
    LinkLabel *lbl_addFile;
    LinkLabel *lbl_delFile;
    QMenu *pm_files;
    QAction *mi_open;
    QAction *mi_extractOpen;
    QAction *mi_extractAll;
    QStackedWidget *tc_desc;
    QList<QToolButton *> m_tabButtons;
    QMap<QByteArray, QPlainTextEdit *> m_memos;
    QPushButton *btn_help;
    QToolButton *btn_helpMenu;
    QMenu *pm_help;
    QAction *mi_exit;
    QPushButton *btn_load;
    QPushButton *btn_save;
};

} // namespace lumo
