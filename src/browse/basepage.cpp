/*
 * Shows the works of one age group in a table and runs the actions on them. Handlers pass the
 * paths of the selected rows to one WorkFiler, to the viewer or to an export, and after a possible
 * change to the base they fill the table afresh from the work files instead of patching its rows.
 * open() must come first, since it stores the configuration that the fills and the table export
 * use. The search, sections, check and statistics windows are created once and are given the
 * folders again before each showing.
 */
#include "platform/guard.h"
#include "browse/basepage.h"
#include "platform/busycursor.h"
#include "platform/dialogrunner.h"
#include "store/paths.h"

#include "widgets/groupchooser.h"
#include "browse/tfrmcheckbase.h"
#include "browse/tfrmsearch.h"
#include "browse/tfrmstatistics.h"
#include "browse/tfrmviewsections.h"
#include "browse/workfiler.h"
#include "browse/worktableexport.h"
#include "modules/modules.h"
#include "config/run.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "widgets/linklabel.h"
#include "widgets/listprogress.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumo {
namespace {

// The picture of "Экспорт": a page with a blue "W" badge.
QIcon exportIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(120, 120, 120));
    p.setBrush(Qt::white);
    // Half-pixel coordinates centre the one-pixel outline on whole pixels: it runs from 4.5 to
    // 15.5 across and from 0.5 to 15.5 down, just inside the 16 by 16 picture.
    p.drawRect(QRectF(4.5, 0.5, 11, 15));
    p.setPen(QColor(160, 160, 160));
    // Three text lines, at y = 4, 7 and 10. The badge covers x 0 to 10 and is painted later, so it
    // hides their left ends.
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(9, y, 14, y);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(43, 87, 154));
    p.drawRoundedRect(QRectF(0, 3, 10, 10), 1.5, 1.5);
    p.setPen(QPen(Qt::white, 1.3));
    // Five points give the four strokes of the letter, symmetric about x = 5, the middle of the
    // badge.
    const QPointF w[] = {{1.8, 5.2}, {3.4, 11}, {5, 7}, {6.6, 11}, {8.2, 5.2}};
    p.drawPolyline(w, 5);
    return QIcon(pm);
}

QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // In a QDialog, Enter can press an auto-default button; this keeps these buttons out of that.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Both folders get their closing slash here, so a file name can be appended to them directly. The
// table exists only after buildUi(), which is why updateButtons() comes last.
BasePage::BasePage(Services &services, const QString &programFolder, const QString &baseFolder, QWidget *parent)
    : QWidget(parent), m_services(services), m_programFolder(withSlash(programFolder)),
      m_baseFolder(withSlash(baseFolder))
{
    setObjectName(QStringLiteral("PL_Base"));
    // The filer is given no parent, so the destructor has to delete it.
    m_filer = new WorkFiler(services.prompter, services.launcher, m_programFolder, m_baseFolder);
    // While the data-entry program runs the main window is out of the way; it comes
    // back on this page.
    m_filer->setModuleHook([this](bool running) {
        // window() is asked at each call and not remembered, because the page may be placed in
        // another top-level window after construction.
        if (running)
            window()->hide();
        else
            window()->show();
    });
    m_search = new TfrmSearch(m_services, this);
    m_sections = new TfrmViewSections(m_services, this);
    m_check = new TfrmCheckBase(m_services, this);
    m_stats = new TfrmStatistics(m_services, this);
    buildUi();
    lv_view->updateButtons();
}

BasePage::~BasePage()
{
    // This runs before the QWidget base class deletes the child widgets, so the page is still
    // whole while the filer goes.
    delete m_filer;
}

// Creates the widgets from top to bottom and connects them at the end, when all the pointers used
// in the connections are set.
void BasePage::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 8, 12, 8);
    root->setSpacing(4);

    auto *heading = new QLabel(QStringLiteral("Возрастная группа"), this);
    root->addWidget(heading);
    cb_group = new GroupChooser(this);
    cb_group->setObjectName(QStringLiteral("cb_group"));
    root->addWidget(cb_group);
    root->addSpacing(6);

    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(new QLabel(QStringLiteral("Участники"), this));
    lbl_sections = new LinkLabel(QStringLiteral("(По направлениям)"), QColor(0, 102, 255), this);
    lbl_sections->setObjectName(QStringLiteral("lbl_sections"));
    lbl_search = new LinkLabel(QStringLiteral("(Поиск)"), QColor(0, 102, 255), this);
    lbl_search->setObjectName(QStringLiteral("lbl_search"));
    line->addWidget(lbl_sections);
    line->addWidget(lbl_search);
    lbl_check = new LinkLabel(QStringLiteral("(Проверка базы)"), QColor(0, 102, 255), this);
    lbl_check->setObjectName(QStringLiteral("lbl_check"));
    lbl_stats = new LinkLabel(QStringLiteral("(Статистика)"), QColor(0, 102, 255), this);
    lbl_stats->setObjectName(QStringLiteral("lbl_stats"));
    line->addWidget(lbl_check);
    line->addWidget(lbl_stats);
    line->addStretch();
    root->addLayout(line);

    WorksColumns columns;
    columns.settingsKey = QStringLiteral("main");
    columns.captions = QStringList{QStringLiteral("Возрастная группа"), QStringLiteral("Секция"),
                                   QStringLiteral("Участник"), QStringLiteral("Работа")};
    // Three widths for four captions: the last column, index 3, is named as restColumn instead.
    columns.widths = {50, 50, 160};
    columns.restColumn = 3;
    columns.fitColumn = 1;
    columns.captionsLeft = true;
    lv_view = new WorksTableOf<WorkRow>(columns, this);
    lv_view->setObjectName(QStringLiteral("lv_view"));
    // The stretch factor 1 gives the table the spare height; the other rows of the layout have
    // none.
    root->addWidget(lv_view, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    btn_view = makeButton(QStringLiteral("btn_view"), QStringLiteral("Просмотр"), this);
    btn_edit = makeButton(QStringLiteral("btn_edit"), QStringLiteral("Изменить"), this);
    btn_delete = makeButton(QStringLiteral("btn_delete"), QStringLiteral("Удалить"), this);
    btn_add = makeButton(QStringLiteral("btn_add"), QStringLiteral("Добавить"), this);
    btn_import = makeButton(QStringLiteral("btn_import"), QStringLiteral("Импорт"), this);
    btn_search = makeButton(QStringLiteral("btn_search"), QStringLiteral("Поиск"), this);
    btn_word = makeButton(QStringLiteral("btn_word"), QStringLiteral("Экспорт"), this);
    btn_word->setIcon(exportIcon());
    btn_table = makeButton(QStringLiteral("btn_table"), QStringLiteral("Таблица"), this);
    for (QPushButton *b : {btn_view, btn_edit, btn_delete, btn_add, btn_import, btn_search})
        buttons->addWidget(b);
    // The stretch pushes the two export buttons to the right edge, away from those that work on
    // the list.
    buttons->addStretch();
    buttons->addWidget(btn_table);
    buttons->addWidget(btn_word);
    root->addLayout(buttons);
    // btn_add and btn_import are in none of these groups, as they need no selected row.
    lv_view->setButtons({{btn_view, btn_edit}, {btn_delete}, {btn_search, btn_word, btn_table}});

    connect(cb_group, &GroupChooser::closedUp, this, &BasePage::cb_groupCloseUp);
    // A double click, viewRequested and the button share one handler. It views the first selected
    // row and gets no cell position from the signal.
    connect(lv_view, &QTableWidget::cellDoubleClicked, this,
            guarded(m_services.prompter, this, &BasePage::btn_viewClick));
    connect(lv_view, &WorksTable::viewRequested, this, guarded(m_services.prompter, this, &BasePage::btn_viewClick));
    connect(lv_view, &WorksTable::deleteRequested, this,
            guarded(m_services.prompter, this, &BasePage::btn_deleteClick));
    connect(btn_view, &QPushButton::clicked, this, guarded(m_services.prompter, this, &BasePage::btn_viewClick));
    connect(btn_edit, &QPushButton::clicked, this, guarded(m_services.prompter, this, &BasePage::btn_editClick));
    connect(btn_delete, &QPushButton::clicked, this, guarded(m_services.prompter, this, &BasePage::btn_deleteClick));
    connect(btn_add, &QPushButton::clicked, this, guarded(m_services.prompter, this, &BasePage::btn_addClick));
    connect(btn_import, &QPushButton::clicked, this, guarded(m_services.prompter, this, &BasePage::btn_importClick));
    connect(btn_search, &QPushButton::clicked, this, guarded(m_services.prompter, this, &BasePage::btn_searchClick));
    connect(btn_word, &QPushButton::clicked, this, guarded(m_services.prompter, this, &BasePage::btn_wordClick));
    connect(btn_table, &QPushButton::clicked, this, guarded(m_services.prompter, this, &BasePage::btn_tableClick));
    connect(lbl_search, &LinkLabel::clicked, this, guarded(m_services.prompter, this, &BasePage::lbl_searchClick));
    connect(lbl_sections, &LinkLabel::clicked, this, guarded(m_services.prompter, this, &BasePage::lbl_sectionsClick));
    connect(lbl_check, &LinkLabel::clicked, this, guarded(m_services.prompter, this, &BasePage::lbl_checkClick));
    connect(lbl_stats, &LinkLabel::clicked, this, guarded(m_services.prompter, this, &BasePage::lbl_statsClick));
}

void BasePage::open(const ConfigLines &config)
{
    m_config = config;
    // Cleared first, so that a second open() does not list the groups twice.
    cb_group->clear();
    for (const QByteArray &entry : GroupChoices(m_config))
        cb_group->addItem(cp1251::toUnicode(entry));
    cb_group->setCurrentIndex(0);
    // Only closedUp is connected to a refill, so the first fill is requested directly. The index
    // of a chooser entry serves as the group number, 0 being all groups.
    FillGroupList(0);
}

void BasePage::FillGroupList(int group)
{
    // Every fill reads each work file to its end; a large base takes a moment.
    const BusyCursor busy;
    ListProgress progress(this, kReadingAction);
    // The rows are read completely before setRows() is entered. If reading throws, the table keeps
    // its old rows, and the cursor and progress objects are still destroyed.
    lv_view->setRows(groupListRows(m_config, m_baseFolder, group, progress.tick()));
}

void BasePage::refill()
{
    // With no current entry the index is -1, which becomes 0, all groups.
    FillGroupList(qMax(0, cb_group->currentIndex()));
}

void BasePage::refillKeepingSelection()
{
    // The selection is kept as paths and must be taken before the refill, since row numbers may
    // mean other works afterwards.
    const QStringList selected = selectedFiles();
    refill();
    lv_view->selectFiles(selected);
}

bool BasePage::stillThere(const QString &path)
{
    // isFile() and not exists(): a folder under that name counts as gone too.
    if (QFileInfo(path).isFile())
        return true;
    // The name comes from the row still in the table. A path that no row has leaves it empty, and
    // the message then names only the path.
    QString work;
    for (const WorkRow &r : lv_view->rows())
        if (r.path == path)
            work = cp1251::toUnicode(r.participant) + QStringLiteral(" — «") + cp1251::toUnicode(r.work)
                   + QStringLiteral("»");
    // Both values go into one arg() call, so a "%2" inside a work's title is not taken for a
    // placeholder.
    m_services.prompter.error(QStringLiteral("Работа %1 не найдена: её файл удалён или перемещён.\n%2")
                                  .arg(work, QDir::toNativeSeparators(path)));
    refillKeepingSelection();
    return false;
}

void BasePage::cb_groupCloseUp()
{
    // The choice is not compared with the one before: closing the chooser on the same group reads
    // the files again.
    refill();
}

void BasePage::btn_viewClick()
{
    const QString viewer = m_programFolder + QStringLiteral("viewer.exe");
    // The viewer is written out only when it is not there yet; an error appears only if that fails
    // as well. This comes before the selection check, so a missing viewer is reported even with
    // nothing selected.
    if (!QFileInfo::exists(viewer) && !WriteModule(ModuleKind::Viewer, viewer)) {
        m_services.prompter.error(QStringLiteral("Просмотр в данной версии невозможен"));
        return;
    }
    const QStringList files = selectedFiles();
    if (files.isEmpty()) {
        m_services.prompter.information(WorkFiler::nothingSelectedText());
        return;
    }
    if (!stillThere(files.first()))
        return;
    QWidget *w = window();
    w->setEnabled(false);
    // The window takes no input while RunModule() runs. It must be enabled again on both ways out,
    // or an exception would leave it dead to the user; the exception then travels on to the
    // guarded() wrapper.
    try {
        RunModule(m_services.launcher, viewer, files.first());
    } catch (...) {
        w->setEnabled(true);
        throw;
    }
    w->setEnabled(true);
}

void BasePage::btn_editClick()
{
    // An empty selection goes on to editWork(), which answers NothingSelected. When the first file
    // is gone, stillThere() has already refilled the table.
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && !stillThere(files.first()))
        return;
    // Every other outcome leads to a refill, and the selection is not restored.
    if (m_filer->editWork(selectedFiles(), MoveTarget::BaseGroupFolder).outcome != WorkFiler::EditOutcome::NothingSelected)
        refill();
}

void BasePage::btn_deleteClick()
{
    if (m_filer->deleteWorks(selectedFiles()))
        refill();
}

void BasePage::btn_addClick()
{
    m_filer->addWork();
    // addWork() reports nothing that is used here, so the table is refilled in any case.
    refill();
}

void BasePage::btn_importClick()
{
    if (!m_filer->importWorks().isEmpty())
        refill();
}

void BasePage::btn_searchClick()
{
    const std::optional<QString> answer = m_services.prompter.inputText(
        QStringLiteral("Простой поиск..."),
        QStringLiteral("Введите часть имени или работы...\n(Поиск будет произведен далее с выделенного участника)"),
        QString());
    // Cancelling and blank text both end quietly. Trimming serves this test only: spaces around a
    // real search text are searched for too.
    if (!answer || answer->trimmed().isEmpty())
        return;
    // The rows hold cp1251 bytes, so the text must be in the same encoding to be compared. A
    // character outside it is named to the user instead of being replaced.
    const std::optional<QByteArray> text = cp1251::fromUnicode(*answer);
    if (!text) {
        m_services.prompter.information(
            QStringLiteral("В тексте поиска есть знак «%1», которого нет в кодировке Windows-1251. Уберите его и повторите поиск.")
                .arg(QString(cp1251::firstUnencodable(*answer))));
        return;
    }
    const QList<int> selected = lv_view->selectedRows();
    // With rows 2 and 5 selected the search is given 2; with none it is given -1.
    const int found = FindNextParticipant(lv_view->rows(), selected.isEmpty() ? -1 : selected.first(), *text);
    if (found < 0) {
        m_services.prompter.information(QStringLiteral("Участник с такими параметрами не найден..."));
        return;
    }
    lv_view->addToSelection(found);
    lv_view->scrollToItem(lv_view->item(found, 0));
    lv_view->setFocus();
}

void BasePage::btn_wordClick()
{
    QStringList files = selectedFiles();
    if (files.isEmpty())
        files = rowFiles();
    // The page only announces the files; whoever is connected does the export. An empty table
    // sends an empty list.
    emit exportRequested(files);
}

void BasePage::btn_tableClick()
{
    // Same choice of files as in btn_wordClick(), but the export is called directly, with the
    // page's configuration.
    QStringList files = selectedFiles();
    if (files.isEmpty())
        files = rowFiles();
    exportWorkTable(m_services, m_config, m_baseFolder, files);
}

void BasePage::lbl_searchClick()
{
    // The folders are set before the signal, so a receiver already finds the window pointed at the
    // current base.
    m_search->setFolders(m_programFolder, m_baseFolder);
    emit searchRequested();
    runDialog(m_services, *m_search);
    // Works may have been deleted, changed or moved there.
    refillKeepingSelection();
}

void BasePage::lbl_sectionsClick()
{
    m_sections->setFolders(m_programFolder, m_baseFolder);
    emit sectionsRequested();
    runDialog(m_services, *m_sections);
    // Refilled without asking whether anything changed, as after the search window.
    refillKeepingSelection();
}

void BasePage::lbl_checkClick()
{
    m_check->setFolders(m_programFolder, m_baseFolder);
    runDialog(m_services, *m_check);
    // A duplicate deleted or a work edited from there.
    if (m_check->changedBase())
        refill();
}

void BasePage::lbl_statsClick()
{
    m_stats->setFolders(m_programFolder, m_baseFolder);
    // The table is not refilled after this window.
    runDialog(m_services, *m_stats);
}

} // namespace lumo
