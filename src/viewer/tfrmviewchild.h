#pragma once

#include "viewer/workview.h"

#include <QMap>
#include <QWidget>
#include <memory>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;

namespace lumo {

struct Services;
class WorkDocuments;

// "Люмо - Просмотр работы": one work, every field read-only, with its stored documents.
class TfrmViewChild : public QWidget
{
    Q_OBJECT
public:
    // tempFolder is where "Открыть" puts a document before opening it.
    TfrmViewChild(Services &services, QString tempFolder, QWidget *parent = nullptr);
    ~TfrmViewChild() override;

    // False, after "Неверный формат файла", when the file is no work; the viewer then ends.
    bool LoadFile(const QString &path);

    void cb_autorsChange(int index);
    void cb_teachersChange(int index);
    // The pop-up menu of the document list; each acts on the current row.
    void mnu_openClick();
    void mnu_extractAllOpenClick();
    void mnu_extractAllClick();
    // Enables the menu items for the current row.
    void updateFilesMenu();

    QMenu *filesMenu() const { return m_filesMenu; }
    QPlainTextEdit *memo(const QByteArray &tag) const { return m_memos.value(tag); }
    void showPage(int index);
    int currentPage() const;

private:
    QWidget *buildDescription(QWidget *parent);
    void filesboxContextMenu(const QPoint &pos);

    Services &m_services;
    QString m_tempFolder;
    std::unique_ptr<WorkDocuments> m_documents;
    QList<TDataChild> m_authors;
    QList<TDataTeach> m_supervisors;

    QLineEdit *edt_group;
    QLabel *edt_section;
    QLabel *edt_theme;
    QComboBox *cb_autors;
    QLineEdit *edt_phone;
    QLineEdit *edt_school;
    QLineEdit *edt_mail;
    QLineEdit *edt_father;
    QLineEdit *edt_mother;
    QList<QWidget *> m_authorFields;
    QComboBox *cb_teachers;
    QLabel *edt_work;
    QList<QWidget *> m_teacherFields;
    QListWidget *filesbox;
    QMenu *m_filesMenu;
    QAction *mnu_open;
    QAction *mnu_extractAllOpen;
    QAction *mnu_extractAll;
    QButtonGroup *m_tabs;
    QStackedWidget *m_pages;
    QMap<QByteArray, QPlainTextEdit *> m_memos;
};

} // namespace lumo
