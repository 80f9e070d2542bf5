#include "platform/guard.h"
#include "browse/basepage.h"
#include "browse/workslisttable.h"
#include "platform/busycursor.h"
#include "platform/dialogrunner.h"
#include "store/paths.h"

#include "store/qtcompat.h"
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
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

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
    p.drawRect(QRectF(4.5, 0.5, 11, 15));
    p.setPen(QColor(160, 160, 160));
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(9, y, 14, y);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(43, 87, 154));
    p.drawRoundedRect(QRectF(0, 3, 10, 10), 1.5, 1.5);
    p.setPen(QPen(Qt::white, 1.3));
    const QPointF w[] = {{1.8, 5.2}, {3.4, 11}, {5, 7}, {6.6, 11}, {8.2, 5.2}};
    p.drawPolyline(w, 5);
    return QIcon(pm);
}

QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

BasePage::BasePage(Services &services, const QString &programFolder, const QString &baseFolder, QWidget *parent)
    : QWidget(parent), m_services(services), m_programFolder(withSlash(programFolder)),
      m_baseFolder(withSlash(baseFolder))
{
    setObjectName(QStringLiteral("PL_Base"));
    m_filer = new WorkFiler(services.prompter, services.launcher, m_programFolder, m_baseFolder);
    // While the data-entry program runs the main window is out of the way; it comes
    // back on this page.
    m_filer->setModuleHook([this](bool running) {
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
    updateButtons();
}

BasePage::~BasePage()
{
    delete m_filer;
}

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

    lv_view = new QTableWidget(0, 4, this);
    lv_view->setObjectName(QStringLiteral("lv_view"));
    lv_view->setHorizontalHeaderLabels({QStringLiteral("Возрастная группа"), QStringLiteral("Секция"),
                                        QStringLiteral("Участник"), QStringLiteral("Работа")});
    for (int c = 0; c < 4; ++c)
        lv_view->horizontalHeaderItem(c)->setToolTip(lv_view->horizontalHeaderItem(c)->text());
    lv_view->setShowGrid(true);
    lv_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv_view->setWordWrap(false);
    lv_view->verticalHeader()->hide();
    lv_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView *header = lv_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setTextElideMode(Qt::ElideRight);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(20);
    // The drawn widths, widened where this font needs more for the caption.
    const int widths[] = {50, 50, 160};
    const QFontMetrics fm(header->font());
    for (int c = 0; c < 3; ++c)
        header->resizeSection(c, qMax(widths[c], fm.horizontalAdvance(lv_view->horizontalHeaderItem(c)->text()) + 24));
    header->setStretchLastSection(true);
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
    buttons->addStretch();
    buttons->addWidget(btn_table);
    buttons->addWidget(btn_word);
    root->addLayout(buttons);

    connect(cb_group, &GroupChooser::closedUp, this, &BasePage::cb_groupCloseUp);
    connect(header, &QHeaderView::sectionClicked, this, &BasePage::lv_viewColumnClick);
    connect(lv_view, &QTableWidget::cellDoubleClicked, this,
            guarded(m_services.prompter, this, &BasePage::btn_viewClick));
    setUpWorksList(lv_view, QStringLiteral("main"), [this] { btn_viewClick(); }, [this] { btn_deleteClick(); });
    connect(lv_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &BasePage::lv_viewSelectItem);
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
    cb_group->clear();
    for (const QByteArray &entry : GroupChoices(m_config))
        cb_group->addItem(cp1251::toUnicode(entry));
    cb_group->setCurrentIndex(0);
    FillGroupList(0);
}

void BasePage::FillGroupList(int group)
{
    // Every fill reads each work file to its end; a large base takes a moment.
    const BusyCursor busy;
    ListProgress progress(this, kReadingAction);
    m_rows = GroupListRows(m_config, m_baseFolder, group, progress.tick());
    showRows();
    updateButtons();
}

void BasePage::showRows()
{
    const QSignalBlocker block(lv_view->selectionModel());
    lv_view->clearSelection();
    lv_view->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 0; c < 4; ++c) {
            const QString text = cp1251::toUnicode(MainListCell(m_rows[r], c));
            QTableWidgetItem *item = lv_view->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                lv_view->setItem(r, c, item);
            }
            item->setText(text);
            item->setToolTip(text);
        }
    }
    fitColumnToText(lv_view, 1);
}

QStringList BasePage::rowFiles() const
{
    QStringList files;
    for (const WorkRow &r : m_rows)
        files << r.path;
    return files;
}

QList<int> BasePage::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : lv_view->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList BasePage::selectedFiles() const
{
    QStringList files;
    for (int r : selectedRows())
        files << m_rows[r].path;
    return files;
}

void BasePage::selectRow(int row)
{
    lv_view->selectionModel()->select(lv_view->model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void BasePage::updateButtons()
{
    const qsizetype selected = lv_view->selectionModel()->selectedRows().size();
    btn_view->setEnabled(selected == 1);
    btn_edit->setEnabled(selected == 1);
    btn_delete->setEnabled(selected >= 1);
    btn_search->setEnabled(!m_rows.isEmpty());
    btn_word->setEnabled(!m_rows.isEmpty());
    btn_table->setEnabled(!m_rows.isEmpty());
    btn_add->setEnabled(true);
    btn_import->setEnabled(true);
}

void BasePage::refill()
{
    FillGroupList(qMax(0, cb_group->currentIndex()));
}

void BasePage::refillKeepingSelection()
{
    const QStringList selected = selectedFiles();
    refill();
    {
        const QSignalBlocker block(lv_view->selectionModel());
        for (int r = 0; r < m_rows.size(); ++r)
            if (selected.contains(m_rows[r].path))
                selectRow(r);
    }
    updateButtons();
}

bool BasePage::stillThere(const QString &path)
{
    if (QFileInfo(path).isFile())
        return true;
    QString work;
    for (const WorkRow &r : m_rows)
        if (r.path == path)
            work = cp1251::toUnicode(MainListCell(r, 2)) + QStringLiteral(" — «") + cp1251::toUnicode(MainListCell(r, 3))
                   + QStringLiteral("»");
    m_services.prompter.error(QStringLiteral("Работа %1 не найдена: её файл удалён или перемещён.\n%2")
                                  .arg(work, QDir::toNativeSeparators(path)));
    refillKeepingSelection();
    return false;
}

void BasePage::cb_groupCloseUp()
{
    refill();
}

void BasePage::lv_viewColumnClick(int column)
{
    m_sort.click(column);
    showSortArrow(lv_view, column, m_sort.direction);
    if (m_rows.size() < 2)
        return;
    QList<QByteArray> keys;
    for (const WorkRow &r : m_rows)
        keys << MainListCell(r, column);
    const QList<int> order = SortOrder(keys, m_sort.direction);
    QList<bool> wasSelected = listOfSize(m_rows.size(), false);
    for (int r : selectedRows())
        wasSelected[r] = true;
    QList<WorkRow> sorted;
    sorted.reserve(m_rows.size());
    for (int i : order)
        sorted << m_rows[i];
    m_rows = sorted;
    showRows();
    // The selection moves with its rows.
    {
        const QSignalBlocker block(lv_view->selectionModel());
        for (int pos = 0; pos < order.size(); ++pos)
            if (wasSelected[order[pos]])
                selectRow(pos);
    }
    updateButtons();
}

void BasePage::lv_viewSelectItem()
{
    updateButtons();
}

void BasePage::btn_viewClick()
{
    const QString viewer = m_programFolder + QStringLiteral("viewer.exe");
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
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && !stillThere(files.first()))
        return;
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
    if (!answer || answer->trimmed().isEmpty())
        return;
    const std::optional<QByteArray> text = cp1251::fromUnicode(*answer);
    if (!text) {
        m_services.prompter.information(
            QStringLiteral("В тексте поиска есть знак «%1», которого нет в кодировке Windows-1251. Уберите его и повторите поиск.")
                .arg(QString(cp1251::firstUnencodable(*answer))));
        return;
    }
    const QList<int> selected = selectedRows();
    const int found = FindNextParticipant(m_rows, selected.isEmpty() ? -1 : selected.first(), *text);
    if (found < 0) {
        m_services.prompter.information(QStringLiteral("Участник с такими параметрами не найден..."));
        return;
    }
    selectRow(found);
    lv_view->scrollToItem(lv_view->item(found, 0));
    lv_view->setFocus();
}

void BasePage::btn_wordClick()
{
    QStringList files = selectedFiles();
    if (files.isEmpty())
        files = rowFiles();
    emit exportRequested(files);
}

void BasePage::btn_tableClick()
{
    QStringList files = selectedFiles();
    if (files.isEmpty())
        files = rowFiles();
    ExportWorkTable(m_services, m_config, m_baseFolder, files);
}

void BasePage::lbl_searchClick()
{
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
    runDialog(m_services, *m_stats);
}

} // namespace lumo
