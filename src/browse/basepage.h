#pragma once

#include "browse/worklist.h"
#include "browse/workstable.h"
#include "config/config.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QDialog;
class QLabel;
class QPushButton;

namespace lumo {

struct Services;
class GroupChooser;
class LinkLabel;
class TfrmCheckBase;
class TfrmSearch;
class TfrmStatistics;
class TfrmViewSections;
class WorkFiler;

// The database page (PL_Base) above its bottom bar: age-group chooser, works list and
// its buttons. The main window owns the bottom bar with "&Назад".
class BasePage : public QWidget
{
    Q_OBJECT
public:
    BasePage(Services &services, const QString &programFolder, const QString &baseFolder, QWidget *parent = nullptr);
    ~BasePage() override;

    // Show database page: the chooser from GroupChoices(config), entry 0, FillGroupList(0).
    void open(const ConfigLines &config);

    // Fills lv_view and RowFiles with the works of the group (0 = all), then the buttons.
    void FillGroupList(int group);
    // The work file behind each row, in row order.
    QStringList rowFiles() const { return lv_view->rowFiles(); }
    QStringList selectedFiles() const { return lv_view->selectedFiles(); }
    const SortState &sortState() const { return lv_view->sortState(); }

    // How the search and sections windows are shown; tests answer in place of exec().
    TfrmSearch *searchWindow() const { return m_search; }
    TfrmViewSections *sectionsWindow() const { return m_sections; }
    TfrmCheckBase *checkWindow() const { return m_check; }
    TfrmStatistics *statisticsWindow() const { return m_stats; }

signals:
    void searchRequested();   // "(Поиск)", just before the search window is shown
    void sectionsRequested(); // "(По направлениям)", just before the sections window is shown
    // "Экспорт": the selected rows' files in row order, or every row's when none is selected.
    void exportRequested(const QStringList &files);

private slots:
    void cb_groupCloseUp();
    void btn_viewClick();
    void btn_editClick();
    void btn_deleteClick();
    void btn_addClick();
    void btn_importClick();
    void btn_searchClick();
    void btn_wordClick();
    void btn_tableClick();
    void lbl_searchClick();
    void lbl_sectionsClick();
    void lbl_checkClick();
    void lbl_statsClick();

private:
    void buildUi();
    void refill();
    // Refilled, the works selected before selected again where they are still listed.
    void refillKeepingSelection();
    // False, with a message naming the work, when its file is gone; the list is refilled then.
    bool stillThere(const QString &path);

    Services &m_services;
    QString m_programFolder;
    QString m_baseFolder;
    ConfigLines m_config;
    WorkFiler *m_filer = nullptr;

    GroupChooser *cb_group = nullptr;
    WorksTableOf<WorkRow> *lv_view = nullptr;
    LinkLabel *lbl_sections = nullptr;
    LinkLabel *lbl_search = nullptr;
    LinkLabel *lbl_check = nullptr;
    LinkLabel *lbl_stats = nullptr;
    QPushButton *btn_view = nullptr;
    QPushButton *btn_edit = nullptr;
    QPushButton *btn_delete = nullptr;
    QPushButton *btn_add = nullptr;
    QPushButton *btn_import = nullptr;
    QPushButton *btn_search = nullptr;
    QPushButton *btn_word = nullptr;
    QPushButton *btn_table = nullptr;
    TfrmSearch *m_search = nullptr;
    TfrmViewSections *m_sections = nullptr;
    TfrmCheckBase *m_check = nullptr;
    TfrmStatistics *m_stats = nullptr;
};

} // namespace lumo
