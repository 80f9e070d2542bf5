/*
 * The common part of the dialogs that list works in a table and let the user view, edit, delete,
 * nominate, export or print them. fill gets the rows from listRows for the chosen group and then
 * decides which controls are usable; the button handlers work on the selected files or on all
 * rows. setFolders has to come first: it creates the filer, without which editing and deleting do
 * nothing. The dialogs opened from here are made on first use and kept as children of the window.
 */
#include "platform/guard.h"
#include "browse/searchwindowbase.h"
#include "platform/busycursor.h"
#include "platform/dialogrunner.h"
#include "store/paths.h"

#include "browse/databasesender.h"
#include "widgets/groupchooser.h"
#include "browse/printpage.h"
#include "browse/workfiler.h"
#include "browse/worktableexport.h"
#include "destination/tfrmchoosepath.h"
#include "documents/exporttoword.h"
#include "documents/tfrmgramot.h"
#include "documents/tfrmnomination.h"
#include "documents/tfrmtemplates.h"
#include "platform/htmlprinter.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/nominations.h"
#include "widgets/linklabel.h"
#include "widgets/listprogress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumo {
SearchWindowBase::SearchWindowBase(Services &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMaximizeButtonHint),
      m_services(services)
{
    setModal(true);
    buildUi();
    // There are no rows before the first fill, so nothing can be clicked yet. This has to follow
    // buildUi, which creates the widgets it touches.
    EnabledForm(false);
}

// Defined here, where WorkFiler is a complete type, as the smart pointer m_filer needs to delete
// it.
SearchWindowBase::~SearchWindowBase() = default;

QPushButton *SearchWindowBase::makeButton(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    // Enter in a field belongs to the field, never to a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

LinkLabel *SearchWindowBase::makeLink(const QString &name, const QString &text)
{
    auto *l = new LinkLabel(text, QColor(0, 102, 255), this);
    l->setObjectName(name);
    return l;
}

void SearchWindowBase::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(4);

    // Stays empty here; whatever is added to it later stands above the group chooser.
    m_top = new QVBoxLayout;
    m_top->setSpacing(4);
    root->addLayout(m_top);

    root->addWidget(new QLabel(QStringLiteral("Возрастная группа"), this));
    cb_group = new GroupChooser(this);
    cb_group->setObjectName(QStringLiteral("cb_group"));
    root->addWidget(cb_group);
    root->addSpacing(6);
    root->addWidget(new QLabel(QStringLiteral("Участники"), this));

    WorksColumns columns;
    // The search and the sections windows show the same columns: one set of widths.
    columns.settingsKey = QStringLiteral("search");
    columns.captions = QStringList{QStringLiteral("Секция"), QStringLiteral("Возрастная группа"),
                                   QStringLiteral("Участник"), QStringLiteral("Работа"), QStringLiteral("Номинация")};
    // Widths match the captions by position; the 0 belongs to column 3, the one named as
    // restColumn. Whoever adds or moves a column must change captions, widths and both column
    // indices together.
    columns.widths = {40, 50, 160, 0, 150};
    columns.restColumn = 3;
    columns.fitColumn = 0;
    lv = new WorksTableOf<SearchRow>(columns, this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setMinimumHeight(220);
    // The stretch factor gives the table the spare height when the window grows.
    root->addWidget(lv, 1);

    btn_view = makeButton(QStringLiteral("btn_view"), QStringLiteral("Просмотр"));
    btn_edit = makeButton(QStringLiteral("btn_edit"), QStringLiteral("Изменить"));
    btn_delete = makeButton(QStringLiteral("btn_delete"), QStringLiteral("Удалить"));
    btn_export = makeButton(QStringLiteral("btn_export"), QStringLiteral("Экспорт"));
    btn_print = makeButton(QStringLiteral("btn_print"), QStringLiteral("Печать"));
    btn_word = makeButton(QStringLiteral("btn_word"), QStringLiteral("В Word"));
    btn_table = makeButton(QStringLiteral("btn_table"), QStringLiteral("Таблица"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    for (QPushButton *b : {btn_view, btn_edit, btn_delete})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {btn_export, btn_table, btn_print, btn_word})
        buttons->addWidget(b);
    root->addSpacing(4);
    root->addLayout(buttons);
    resize(820, 560);
    lv->setButtons({{btn_view, btn_edit}, {btn_delete}, {btn_export, btn_table, btn_print, btn_word}});

    connect(cb_group, &GroupChooser::closedUp, this, &SearchWindowBase::cb_groupCloseUp);
    // These handlers go through guarded because calls such as writePrintPage can throw IoError,
    // and an exception must not pass from a slot into Qt's signal code.
    connect(lv, &QTableWidget::cellDoubleClicked, this,
            guarded(m_services.prompter, this, &SearchWindowBase::lvDblClick));
    // The table's own view and delete requests run the same handlers as the buttons, so both ways
    // behave alike.
    connect(lv, &WorksTable::viewRequested, this, guarded(m_services.prompter, this, &SearchWindowBase::btn_viewClick));
    connect(lv, &WorksTable::deleteRequested, this,
            guarded(m_services.prompter, this, &SearchWindowBase::btn_deleteClick));
    connect(btn_view, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &SearchWindowBase::btn_viewClick));
    connect(btn_edit, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &SearchWindowBase::btn_editClick));
    connect(btn_delete, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &SearchWindowBase::btn_deleteClick));
    connect(btn_export, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &SearchWindowBase::btn_exportClick));
    connect(btn_print, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &SearchWindowBase::btn_printClick));
    connect(btn_word, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &SearchWindowBase::btn_wordClick));
    connect(btn_table, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &SearchWindowBase::btn_tableClick));
}

void SearchWindowBase::setFolders(const QString &programFolder, const QString &baseFolder)
{
    // Both paths are brought to the same ending first, so that a folder given with and without its
    // separator does not count as a change.
    const QString program = withSlash(programFolder);
    const QString base = withSlash(baseFolder);
    if (m_filer && program == m_programFolder && base == m_baseFolder)
        return;
    m_programFolder = program;
    m_baseFolder = base;
    m_filer = std::make_unique<WorkFiler>(m_services.prompter, m_services.launcher, m_programFolder, m_baseFolder);
    // The window stays in place while the data-entry program runs, but takes no input.
    m_filer->setModuleHook([this](bool running) { setEnabled(!running); });
    // This dialog got the old folders in its constructor, so it is dropped and btn_viewClick makes
    // a new one. m_nomination may stay, as it is given the base folder anew before each run.
    delete m_gramot;
    m_gramot = nullptr;
}

int SearchWindowBase::runModal(QDialog &dialog)
{
    const int result = runDialog(m_services, dialog);
    // This window is the active one again.
    FormActivate();
    return result;
}

void SearchWindowBase::FormActivate()
{
    // Clearing and refilling moves the current index; the blocker keeps those changes from being
    // signalled. The choice falls back to the first entry, while the rows in the table are not
    // touched.
    const QSignalBlocker block(cb_group);
    cb_group->clear();
    if (const std::optional<ConfigLines> config = LoadConfig())
        for (const QByteArray &entry : GroupChoices(*config))
            cb_group->addItem(cp1251::toUnicode(entry));
    cb_group->setCurrentIndex(0);
}

int SearchWindowBase::chosenGroup() const
{
    // An empty chooser, as when no configuration could be loaded, has index -1; it counts as entry
    // 0.
    return qMax(0, cb_group->currentIndex());
}

void SearchWindowBase::EnabledForm(bool enabled)
{
    lv->setEnabled(enabled);
    cb_group->setEnabled(enabled);
    for (QPushButton *b : {btn_view, btn_edit, btn_delete, btn_export, btn_table, btn_print, btn_word})
        b->setEnabled(enabled);
}

void SearchWindowBase::clearRows()
{
    // Only the rows go; the buttons keep their state until EnabledForm or fill sets it.
    lv->setRows({});
}

void SearchWindowBase::fill(int group)
{
    {
        // The wait cursor and the progress display end with this block, before the controls are
        // set.
        const BusyCursor busy;
        const ConfigLines config = LoadConfig().value_or(ConfigLines());
        ListProgress progress(this, kReadingAction);
        lv->setRows(listRows(config, group, progress.tick()));
    }
    EnabledForm(!lv->rows().isEmpty());
    // Must follow EnabledForm, which sets the chooser too. A group without works must not lock the
    // user in: at index 2 with no rows the chooser is enabled again, while at index 0 with no rows
    // it stays disabled.
    cb_group->setEnabled(cb_group->currentIndex() > 0 || !lv->rows().isEmpty());
}

void SearchWindowBase::refill()
{
    fill(chosenGroup());
}

void SearchWindowBase::lvDblClick()
{
    const QList<int> selected = lv->selectedRows();
    // A nomination belongs to one work, so a double click with several rows selected does nothing.
    if (selected.size() != 1)
        return;
    const int row = selected.first();
    const QString path = lv->rows().at(row).row.path;
    if (!m_nomination)
        m_nomination = new TfrmNomination(m_services, this);
    m_nomination->setWork(m_baseFolder, path);
    if (runModal(*m_nomination) != QDialog::Accepted)
        return;
    // Only this row is replaced, with its nomination text read anew from the base folder, which
    // spares a full refill.
    SearchRow nominated = lv->rows().at(row);
    nominated.nomination = NominationText(m_baseFolder, path);
    lv->setRow(row, nominated);
}

void SearchWindowBase::btn_viewClick()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty()) {
        m_services.prompter.information(WorkFiler::nothingSelectedText());
        return;
    }
    // Made after the check above, so an empty selection costs no dialog. Of several selected files
    // only the first is opened.
    if (!m_gramot)
        m_gramot = new TfrmGramot(m_services, m_programFolder, m_baseFolder, this);
    m_gramot->LoadFile(files.first());
    runModal(*m_gramot);
}

void SearchWindowBase::btn_editClick()
{
    if (!m_filer)
        return;
    // Noted before the call, because the Gone case needs the row as it was selected. first()
    // relies on a non-empty selection; NothingSelected has returned by then.
    const QList<int> selected = lv->selectedRows();
    const WorkFiler::EditResult result = m_filer->editWork(selectedFiles(), MoveTarget::BesideOwnFolder);
    switch (result.outcome) {
    case WorkFiler::EditOutcome::NothingSelected:
        return;
    case WorkFiler::EditOutcome::Gone:
        // The file is left alone; only its row goes.
        lv->dropRow(selected.first());
        return;
    default:
        // Any other outcome may have changed the file or its place, so the list is read again.
        refill();
    }
}

void SearchWindowBase::btn_deleteClick()
{
    // The list is read again only when deleteWorks reports true; otherwise rows and selection
    // stay.
    if (m_filer && m_filer->deleteWorks(selectedFiles()))
        refill();
}

void SearchWindowBase::btn_exportClick()
{
    if (!m_choosePath)
        m_choosePath = new TfrmChoosePath(m_services, this);
    // Exports all rows, whatever is selected. The sender runs its destination dialog itself and
    // not through runModal, hence the separate FormActivate below.
    DatabaseSender(*m_choosePath, m_services).exportWorks(rowFiles());
    // This window is the active one again.
    FormActivate();
}

void SearchWindowBase::btn_tableClick()
{
    QStringList files = selectedFiles();
    // Without a selection the table covers all rows; the Word export follows the same rule.
    if (files.isEmpty())
        files = rowFiles();
    exportWorkTable(m_services, LoadConfig().value_or(ConfigLines()), m_baseFolder, files);
}

void SearchWindowBase::btn_printClick()
{
    // Prints all rows regardless of the selection. The page is on disk before the printer is
    // looked for, and a work that cannot be read ends the handler here.
    const QString page = writePrintPage(rowFiles(), heading());
    if (!m_services.htmlPrinter) {
        m_services.prompter.error(QStringLiteral("Печать в данной версии невозможна."));
        return;
    }
    const HtmlPrinter::Result result = m_services.htmlPrinter->print(this, page);
    // Only a failure is reported; other outcomes pass without a message.
    if (result.outcome == HtmlPrinter::Outcome::Failed)
        m_services.prompter.error(result.message);
}

void SearchWindowBase::btn_wordClick()
{
    QStringList files = selectedFiles();
    if (files.isEmpty())
        files = rowFiles();
    // When m_export is set it takes over completely: no template dialog is created and the group
    // list is not reloaded.
    if (m_export) {
        m_export(files, heading());
        return;
    }
    if (!m_templates)
        m_templates = new TfrmTemplates(m_services, this);
    ExportToWord(m_services, *m_templates, files, heading());
    FormActivate();
}

void SearchWindowBase::cb_groupCloseUp()
{
    // Runs when the chooser's list closes, so refilling the chooser in FormActivate does not by
    // itself start a new read of the works.
    refill();
}

} // namespace lumo
