/*
 * Runs checkBase over the base folder and lists its findings in a table, one row per problem, with
 * buttons to view, edit, delete, print and save. setFolders has to come first, since it stores the
 * folders and creates m_filer, which editing and deleting use; showing the window then runs the
 * check. m_result is the shared state: row r of the table stands for m_result.problems[r], and the
 * row buttons find their file that way. An edit or a deletion sets m_changed and runs the check
 * again, so the rows follow the files on disk.
 */
#include "platform/guard.h"
#include "browse/tfrmcheckbase.h"

#include "browse/workfiler.h"
#include "modules/modules.h"
#include "config/run.h"
#include "platform/busycursor.h"
#include "platform/htmlprinter.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/paths.h"
#include "store/tempfolder.h"
#include "widgets/placement.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/savefile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumo {
namespace {

// The kinds of problem that "Удалить повтор" accepts. updateButtons and btn_deleteClick both ask
// here, so the button and its handler agree on the kind.
bool isDuplicate(ProblemKind kind)
{
    return kind == ProblemKind::SameWork || kind == ProblemKind::LikelyDuplicate;
}

} // namespace

TfrmCheckBase::TfrmCheckBase(Services &services, QWidget *parent) : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("frmCheckBase"));
    setWindowTitle(QStringLiteral("Проверка базы"));
    buildUi();
    resize(1000, 560);
}

// m_filer is a plain pointer to a class the header merely declares, so it is deleted here, where
// workfiler.h is included. It is null if setFolders was not called, and deleting null does
// nothing.
TfrmCheckBase::~TfrmCheckBase()
{
    delete m_filer;
}

void TfrmCheckBase::buildUi()
{
    auto *root = new QVBoxLayout(this);
    lbl_summary = new QLabel(this);
    lbl_summary->setObjectName(QStringLiteral("lbl_summary"));
    lbl_summary->setWordWrap(true);
    root->addWidget(lbl_summary);

    lv_problems = new QTableWidget(0, 4, this);
    lv_problems->setObjectName(QStringLiteral("lv_problems"));
    lv_problems->setHorizontalHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Участник"), QStringLiteral("Работа"),
                                            QStringLiteral("Замечание")});
    lv_problems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv_problems->setSelectionMode(QAbstractItemView::SingleSelection);
    lv_problems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv_problems->setWordWrap(false);
    lv_problems->verticalHeader()->hide();
    // The hidden header still sets the row height: a font 16 pixels high gives rows of 20.
    lv_problems->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView *header = lv_problems->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->resizeSection(0, 160);
    header->resizeSection(1, 190);
    header->resizeSection(2, 190);
    header->setStretchLastSection(true);
    root->addWidget(lv_problems, 1);

    auto *buttons = new QHBoxLayout;
    // A call adds its button to the row at once, so the order of the calls is the order on screen,
    // and addStretch parts the left group from the right one. autoDefault is off because a QDialog
    // would otherwise let Enter press one of them.
    const auto button = [this, buttons](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btn_view = button("btn_view", QStringLiteral("Просмотр"));
    btn_edit = button("btn_edit", QStringLiteral("Изменить"));
    btn_delete = button("btn_delete", QStringLiteral("Удалить повтор"));
    btn_refresh = button("btn_refresh", QStringLiteral("Проверить снова"));
    buttons->addStretch();
    btn_print = button("btn_print", QStringLiteral("Печать"));
    btn_save = button("btn_save", QStringLiteral("Сохранить..."));
    btn_close = button("btn_close", QStringLiteral("Закрыть"));
    root->addLayout(buttons);

    connect(lv_problems, &QTableWidget::itemSelectionChanged, this, &TfrmCheckBase::updateButtons);
    // The signal passes a row and a column, which btn_viewClick does not take; it goes by the
    // selection instead.
    connect(lv_problems, &QTableWidget::cellDoubleClicked, this,
            guarded(m_services.prompter, [this] { btn_viewClick(); }));
    connect(btn_view, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmCheckBase::btn_viewClick));
    connect(btn_edit, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmCheckBase::btn_editClick));
    connect(btn_delete, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &TfrmCheckBase::btn_deleteClick));
    connect(btn_refresh, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmCheckBase::runCheck));
    connect(btn_print, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmCheckBase::btn_printClick));
    connect(btn_save, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmCheckBase::btn_saveClick));
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);
}

// Starts a new session: m_changed is reset, and the filer is replaced because it is built with the
// two folders. withSlash comes first, as btn_viewClick appends a file name straight to
// m_programFolder. The hook keeps the window disabled while the filer reports a module as running.
void TfrmCheckBase::setFolders(const QString &programFolder, const QString &baseFolder)
{
    m_programFolder = withSlash(programFolder);
    m_baseFolder = withSlash(baseFolder);
    m_changed = false;
    delete m_filer;
    m_filer = new WorkFiler(m_services.prompter, m_services.launcher, m_programFolder, m_baseFolder);
    m_filer->setModuleHook([this](bool running) { setEnabled(!running); });
}

void TfrmCheckBase::showEvent(QShowEvent *event)
{
    centreOverOwner(this);
    QDialog::showEvent(event);
    runCheck();
}

void TfrmCheckBase::runCheck()
{
    {
        // Every file is read to its end; a large base takes a moment.
        BusyCursor busy;
        // With no configuration the check runs on empty ConfigLines. The inner block ends the life
        // of busy before the table is filled.
        m_result = checkBase(LoadConfig().value_or(ConfigLines()), m_baseFolder);
    }
    // The selection is dropped before the rows change: a row kept from the previous result could
    // lie past the end of the new problem list when updateButtons indexes it.
    lv_problems->clearSelection();
    lv_problems->setRowCount(int(m_result.problems.size()));
    // Rows are written in the order of m_result.problems and the table is not sorted, which lets a
    // row number serve as the index. A path without a CheckedWork is shown as the school's entry,
    // with the work column empty.
    for (int r = 0; r < m_result.problems.size(); ++r) {
        const BaseProblem &p = m_result.problems[r];
        const CheckedWork *w = m_result.work(p.path);
        const QString cells[] = {relativeToBase(m_baseFolder, p.path),
                                 w ? cp1251::toUnicode(w->participant).simplified() : QStringLiteral("Учебное заведение"),
                                 w ? cp1251::toUnicode(w->theme) : QString(), p.text};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            lv_problems->setItem(r, c, item);
        }
    }
    lbl_summary->setText(m_result.clean()
                             ? QStringLiteral("Проверено работ: %1. Замечаний нет: базу можно отправлять.").arg(m_result.works.size())
                             : QStringLiteral("Проверено работ: %1. Замечаний: %2.").arg(m_result.works.size()).arg(m_result.problems.size()));
    // Needed besides the selection signal: clearing an empty selection signals nothing, and
    // btn_print depends on the new problem list, not on the selection.
    updateButtons();
}

// Rows are selected whole and one at a time, so the first selected item is enough to tell the row;
// -1 means none.
int TfrmCheckBase::selectedRow() const
{
    const QList<QTableWidgetItem *> items = lv_problems->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

// The row test stands first in each condition because -1 must not index the problems. A row
// without a work can just be viewed, a work with some other problem can also be edited, and a
// duplicate work can be deleted too.
void TfrmCheckBase::updateButtons()
{
    const int row = selectedRow();
    const bool work = row >= 0 && m_result.work(m_result.problems[row].path);
    btn_view->setEnabled(row >= 0);
    btn_edit->setEnabled(work);
    btn_delete->setEnabled(work && isDuplicate(m_result.problems[row].kind));
    btn_print->setEnabled(!m_result.problems.isEmpty());
}

// Keeps the window disabled until RunModule returns. An exception must not leave it that way, so
// the window is enabled again before the exception goes on to the caller.
void TfrmCheckBase::runModule(const QString &program, const QString &argument)
{
    setEnabled(false);
    try {
        RunModule(m_services.launcher, program, argument);
    } catch (...) {
        setEnabled(true);
        throw;
    }
    setEnabled(true);
}

void TfrmCheckBase::btn_viewClick()
{
    const int row = selectedRow();
    if (row < 0) {
        m_services.prompter.information(WorkFiler::nothingSelectedText());
        return;
    }
    // The viewer shows the school information file as well as a work.
    const QString viewer = m_programFolder + QStringLiteral("viewer.exe");
    if (!QFileInfo::exists(viewer) && !WriteModule(ModuleKind::Viewer, viewer)) {
        m_services.prompter.error(QStringLiteral("Просмотр в данной версии невозможен"));
        return;
    }
    const QString path = m_result.problems[row].path;
    // The file may have gone since the last check, so it is looked up again before the viewer gets
    // its path.
    if (!QFileInfo(path).isFile()) {
        m_services.prompter.information(QStringLiteral("Файла %1 нет.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    runModule(viewer, path);
}

void TfrmCheckBase::btn_editClick()
{
    const int row = selectedRow();
    if (row < 0 || !m_result.work(m_result.problems[row].path)) {
        m_services.prompter.information(WorkFiler::nothingSelectedText());
        return;
    }
    // NothingSelected leaves the list as it is; after every other outcome the work may have
    // changed, so the base is checked again.
    if (m_filer->editWork({m_result.problems[row].path}, MoveTarget::BaseGroupFolder).outcome
        == WorkFiler::EditOutcome::NothingSelected)
        return;
    m_changed = true;
    runCheck();
}

void TfrmCheckBase::btn_deleteClick()
{
    const int row = selectedRow();
    if (row < 0 || !isDuplicate(m_result.problems[row].kind)) {
        m_services.prompter.information(WorkFiler::nothingSelectedText());
        return;
    }
    // A false result keeps both m_changed and the rows as they were.
    if (!m_filer->deleteWorks({m_result.problems[row].path}))
        return;
    m_changed = true;
    runCheck();
}

void TfrmCheckBase::btn_printClick()
{
    if (!m_services.htmlPrinter) {
        m_services.prompter.error(QStringLiteral("Печать в данной версии невозможна."));
        return;
    }
    // The page has a fixed name in the temporary folder, so successive prints use the same path.
    // Of the printer's outcomes just Failed gives a message.
    const QString page = TempFolder() + QStringLiteral("LumoCheck.html");
    saveWholeFile(page, checkReportHtml(m_result, m_baseFolder));
    const HtmlPrinter::Result result = m_services.htmlPrinter->print(this, page);
    if (result.outcome == HtmlPrinter::Outcome::Failed)
        m_services.prompter.error(result.message);
}

void TfrmCheckBase::btn_saveClick()
{
    const QString path = m_services.prompter.saveFile(QStringLiteral("Сохранить список замечаний"),
                                                      QStringLiteral("Текст|*.txt|Все файлы|*.*"),
                                                      QDir::home().filePath(QStringLiteral("Проверка базы.txt")));
    if (path.isEmpty())
        return;
    // A write error is shown here and goes no further, so the window and its list stay usable for
    // another try.
    try {
        saveWholeFile(path, checkReportText(m_result, m_baseFolder).toUtf8());
    } catch (const IoError &e) {
        m_services.prompter.error(e.message());
    }
}

} // namespace lumo
