/*
 * Shows one work in a window whose fields are read-only. The constructor builds the widgets and
 * connections once; LoadFile then checks the configuration and the file before it touches a
 * widget, fills the fields and makes a new WorkDocuments for the document list. Choosing a person
 * leads to cb_autorsChange or cb_teachersChange, which look the record up by combo index in the
 * lists kept from the last load, so combos and lists must keep the same order. In the same way the
 * menu handlers hand the current row of filesbox to WorkDocuments, so rows must follow the order
 * of its documents().
 */
#include "platform/guard.h"
#include "viewer/tfrmviewchild.h"

#include "platform/prompter.h"
#include "platform/services.h"
#include "store/errors.h"
#include "viewer/plaintooltip.h"
#include "viewer/viewerconfig.h"
#include "viewer/workdocuments.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumo {

namespace {

QLineEdit *field(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

// setText leaves the cursor at the end, and a text wider than the field would then show only its
// tail; moving the cursor to 0 shows the beginning. The tooltip carries the whole text.
void showText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setToolTip(plainToolTip(text));
    edit->setCursorPosition(0);
}

// Section captions and themes run long: they wrap inside a field-like frame instead of
// being cut at the field's edge.
QLabel *wrappingField(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // The text comes from a work file; in the label's default mode a text that looks like markup
    // would be rendered as such instead of being shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Lets the user select and copy the text, as in the read-only line edits beside it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setBackgroundRole(QPalette::Base);
    label->setAutoFillBackground(true);
    label->setMargin(3);
    // With Minimum the height hint is the least the layout should give, so wrapped lines are not
    // squeezed when space is short.
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    return label;
}

// Installs the layout on box, so call it once for each box: Qt refuses a second layout on the same
// widget.
QFormLayout *form(QWidget *box)
{
    auto *f = new QFormLayout(box);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return f;
}

} // namespace

// services is kept by reference and must outlive the window. The widgets belong to their Qt
// parents, and m_documents stays null until LoadFile gets past its checks.
TfrmViewChild::TfrmViewChild(Services &services, QString tempFolder, QWidget *parent)
    : QWidget(parent), m_services(services), m_tempFolder(std::move(tempFolder))
{
    setObjectName(QStringLiteral("TfrmViewChild"));
    setWindowTitle(QStringLiteral("Люмо - Просмотр работы"));

    auto *gb_work = new QGroupBox(QStringLiteral("Работа"), this);
    edt_group = field("edt_group", gb_work);
    edt_section = wrappingField("edt_section", gb_work);
    edt_theme = wrappingField("edt_theme", gb_work);
    QFormLayout *work = form(gb_work);
    work->addRow(QStringLiteral("Возрастная группа:"), edt_group);
    work->addRow(QStringLiteral("Секция:"), edt_section);
    work->addRow(QStringLiteral("Тема:"), edt_theme);

    auto *gb_autors = new QGroupBox(QStringLiteral("Участники"), this);
    cb_autors = new QComboBox(gb_autors);
    cb_autors->setObjectName(QStringLiteral("cb_autors"));
    edt_phone = field("edt_phone", gb_autors);
    edt_school = field("edt_school", gb_autors);
    edt_mail = field("edt_mail", gb_autors);
    edt_father = field("edt_father", gb_autors);
    edt_mother = field("edt_mother", gb_autors);
    QFormLayout *autors = form(gb_autors);
    autors->addRow(QStringLiteral("ФИО:"), cb_autors);
    autors->addRow(QStringLiteral("Телефон:"), edt_phone);
    autors->addRow(QStringLiteral("Учебное заведение:"), edt_school);
    autors->addRow(QStringLiteral("E-mail:"), edt_mail);
    autors->addRow(QStringLiteral("Отец:"), edt_father);
    autors->addRow(QStringLiteral("Мать:"), edt_mother);
    // LoadFile enables or disables these as one group, depending on whether the work has any
    // authors.
    m_authorFields = {cb_autors, edt_phone, edt_school, edt_mail, edt_father, edt_mother};

    auto *gb_teachers = new QGroupBox(QStringLiteral("Научные руководители"), this);
    cb_teachers = new QComboBox(gb_teachers);
    cb_teachers->setObjectName(QStringLiteral("cb_teachers"));
    edt_work = wrappingField("edt_work", gb_teachers);
    QFormLayout *teachers = form(gb_teachers);
    teachers->addRow(QStringLiteral("ФИО:"), cb_teachers);
    teachers->addRow(QStringLiteral("Должность:"), edt_work);
    m_teacherFields = {cb_teachers, edt_work};

    auto *gb_files = new QGroupBox(QStringLiteral("Файлы"), this);
    filesbox = new QListWidget(gb_files);
    filesbox->setObjectName(QStringLiteral("filesbox"));
    // Without this policy the list would not emit customContextMenuRequested, and
    // filesboxContextMenu would never run.
    filesbox->setContextMenuPolicy(Qt::CustomContextMenu);
    filesbox->setToolTip(QStringLiteral("Двойной щелчок открывает документ; правая кнопка мыши — извлечение"));
    auto *files = new QVBoxLayout(gb_files);
    files->addWidget(filesbox);

    m_filesMenu = new QMenu(this);
    mnu_open = m_filesMenu->addAction(QStringLiteral("Открыть"), this,
                                      guarded(m_services.prompter, this, &TfrmViewChild::mnu_openClick));
    mnu_extractAllOpen =
        m_filesMenu->addAction(QStringLiteral("Извлечь все и открыть"), this,
                               guarded(m_services.prompter, this, &TfrmViewChild::mnu_extractAllOpenClick));
    mnu_extractAll = m_filesMenu->addAction(QStringLiteral("Извлечь все ..."), this,
                                            guarded(m_services.prompter, this, &TfrmViewChild::mnu_extractAllClick));
    m_filesMenu->setDefaultAction(mnu_open);

    auto *gb_desc = new QGroupBox(QStringLiteral("Описание"), this);
    auto *desc = new QVBoxLayout(gb_desc);
    desc->addWidget(buildDescription(gb_desc));

    auto *side = new QVBoxLayout;
    side->addWidget(gb_teachers);
    side->addWidget(gb_files, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(gb_autors, 3);
    middle->addLayout(side, 2);
    auto *top = new QVBoxLayout(this);
    top->addWidget(gb_work);
    top->addLayout(middle);
    top->addWidget(gb_desc, 1);
    resize(780, 600);

    // qOverload picks the signal that carries the index, since the handlers look records up by
    // position.
    connect(cb_autors, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmViewChild::cb_autorsChange);
    connect(cb_teachers, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmViewChild::cb_teachersChange);
    connect(filesbox, &QListWidget::customContextMenuRequested, this, &TfrmViewChild::filesboxContextMenu);
    connect(filesbox, &QListWidget::itemDoubleClicked, this, guarded(m_services.prompter, [this] { mnu_openClick(); }));
    // The row passed by the signal is dropped because updateFilesMenu reads the current row
    // itself.
    connect(filesbox, &QListWidget::currentRowChanged, this, [this] { updateFilesMenu(); });
    // The list is still empty here, so all three menu items start disabled.
    updateFilesMenu();
}

// Defined here, where WorkDocuments is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TfrmViewChild::~TfrmViewChild() = default;

// Fourteen pages do not fit one row of tabs: their captions stand in two rows of
// buttons, each showing its page, so every topic is in sight at once.
QWidget *TfrmViewChild::buildDescription(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *tabs = new QGridLayout;
    tabs->setSpacing(2);
    m_tabs = new QButtonGroup(box);
    m_tabs->setExclusive(true);
    m_pages = new QStackedWidget(box);
    m_pages->setObjectName(QStringLiteral("pc_desc"));
    const QList<DescriptionPage> &pages = descriptionPages();
    // Rounds up so that there are never more than two rows: 14 pages give 7 per row, with tabs 0
    // to 6 above and 7 to 13 below; 13 pages would also give 7.
    const int perRow = int((pages.size() + 1) / 2);
    for (int i = 0; i < pages.size(); ++i) {
        const DescriptionPage &p = pages[i];
        auto *tab = new QToolButton(box);
        tab->setObjectName(QStringLiteral("tab_") + QLatin1String(p.tag));
        tab->setText(p.caption);
        tab->setCheckable(true);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button id is the page index, because the page is added to m_pages in the same pass;
        // showPage relies on the two being equal.
        m_tabs->addButton(tab, i);
        tabs->addWidget(tab, i / perRow, i % perRow);

        auto *page = new QWidget(m_pages);
        auto *hint = new QLabel(p.hint, page);
        hint->setObjectName(QStringLiteral("lbl_") + QLatin1String(p.tag));
        hint->setWordWrap(true);
        auto *memo = new QPlainTextEdit(page);
        memo->setObjectName(QStringLiteral("Memo_") + QLatin1String(p.tag));
        memo->setReadOnly(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 4, 0, 0);
        pl->addWidget(hint);
        pl->addWidget(memo, 1);
        m_pages->addWidget(page);
        // The tag is also the key of WorkView::texts, which is how LoadFile finds the text for
        // each memo.
        m_memos.insert(p.tag, memo);
    }
    // idClicked comes from clicks and not from setChecked, so showPage can check a tab without
    // calling itself again.
    connect(m_tabs, &QButtonGroup::idClicked, this, &TfrmViewChild::showPage);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tabs);
    layout->addWidget(m_pages, 1);
    // The stack shows its first page by itself, but no tab would be checked without this call.
    showPage(0);
    return box;
}

// Keeps tab and page in step for both clicks and direct calls. An index without a tab has no
// button to check, and the stack ignores it too.
void TfrmViewChild::showPage(int index)
{
    if (QAbstractButton *tab = m_tabs->button(index))
        tab->setChecked(true);
    m_pages->setCurrentIndex(index);
}

int TfrmViewChild::currentPage() const
{
    return m_pages->currentIndex();
}

// Both failure returns come before the first change to a widget, so a refused file leaves the
// window showing what it showed before.
bool TfrmViewChild::LoadFile(const QString &path)
{
    const std::optional<ConfigLines> config = loadViewerConfig();
    if (!config) {
        m_services.prompter.error(configMissingMessage());
        return false;
    }
    const std::optional<WorkView> view = readWorkView(path, *config);
    if (!view) {
        m_services.prompter.error(QStringLiteral("Неверный формат файла"));
        return false;
    }
    showText(edt_group, view->group);
    edt_section->setText(view->section);
    edt_theme->setText(view->theme);
    // value() gives an empty string for a tag that has no text, so a memo is cleared rather than
    // left with the previous work's text.
    for (auto it = m_memos.begin(); it != m_memos.end(); ++it)
        it.value()->setPlainText(view->texts.value(it.key()));

    // Stored before the combo is filled, because cb_autorsChange reads the records from this list.
    m_authors = view->authors;
    // clear() and the first addItem both change the current index. Blocking the signals keeps
    // cb_autorsChange from running on a half-filled combo; it is called once below instead.
    cb_autors->blockSignals(true);
    cb_autors->clear();
    for (const TDataChild &a : m_authors)
        cb_autors->addItem(personName(a));
    cb_autors->blockSignals(false);
    for (QWidget *w : m_authorFields)
        w->setEnabled(!m_authors.isEmpty());
    // A filled combo already stands at 0 and an empty one at -1, so these arguments match it. The
    // call is needed even for an empty list, to clear the details of the previous author.
    cb_autorsChange(m_authors.isEmpty() ? -1 : 0);

    // Same order as for the authors: records first, then the silent refill, then one explicit
    // update.
    m_supervisors = view->supervisors;
    cb_teachers->blockSignals(true);
    cb_teachers->clear();
    for (const TDataTeach &t : m_supervisors)
        cb_teachers->addItem(personName(t));
    cb_teachers->blockSignals(false);
    for (QWidget *w : m_teacherFields)
        w->setEnabled(!m_supervisors.isEmpty());
    cb_teachersChange(m_supervisors.isEmpty() ? -1 : 0);

    // A WorkDocuments is bound to one work file, so each load replaces the previous one.
    m_documents = std::make_unique<WorkDocuments>(m_services, path, m_tempFolder);
    // Decoding a large document takes a moment; the cursor says so.
    m_documents->setBusyHook([](bool busy) {
        // Override cursors form a stack: each true must be followed by exactly one false, or the
        // wait cursor would stay. WorkDocuments::extract pairs the calls.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    m_documents->reload();
    // Row i must stand for documents()[i], because the handlers pass the row on as an index.
    filesbox->clear();
    for (const StoredDocument &doc : m_documents->documents())
        filesbox->addItem(doc.shownName);
    // Adding items leaves the current row alone, so no signal would refresh the item that depends
    // on the count.
    updateFilesMenu();
    return true;
}

// Serves both the combo's signal and direct calls. On a direct call with another index,
// setCurrentIndex emits the signal and this method runs once more inside itself; that nested call
// finds the index equal and goes straight to the fields.
void TfrmViewChild::cb_autorsChange(int index)
{
    if (index != cb_autors->currentIndex())
        cb_autors->setCurrentIndex(index);
    // For an index outside the list, such as -1, this stays empty and the fields below are
    // cleared.
    AuthorDetails d;
    if (index >= 0 && index < m_authors.size())
        d = describeAuthor(m_authors[index]);
    showText(edt_phone, d.phone);
    showText(edt_school, d.institution);
    showText(edt_mail, d.mail);
    showText(edt_father, d.father);
    showText(edt_mother, d.mother);
}

// Works like cb_autorsChange, with one detail field; an index outside m_supervisors clears it.
void TfrmViewChild::cb_teachersChange(int index)
{
    if (index != cb_teachers->currentIndex())
        cb_teachers->setCurrentIndex(index);
    edt_work->setText(index >= 0 && index < m_supervisors.size() ? supervisorPosition(m_supervisors[index]) : QString());
}

void TfrmViewChild::updateFilesMenu()
{
    // Every listed document is stored in the shown work file.
    const bool selected = filesbox->currentRow() >= 0;
    mnu_open->setEnabled(selected);
    mnu_extractAllOpen->setEnabled(selected);
    // Extracting everything needs no current row, only at least one document.
    mnu_extractAll->setEnabled(filesbox->count() > 0);
}

void TfrmViewChild::filesboxContextMenu(const QPoint &pos)
{
    // A right click does not have to hit an item; on empty space the former current row stays and
    // the menu acts on that.
    if (QListWidgetItem *item = filesbox->itemAt(pos))
        filesbox->setCurrentItem(item);
    updateFilesMenu();
    // pos is relative to the viewport, so it must be mapped from there and not from the list
    // widget, whose frame would shift it.
    m_filesMenu->popup(filesbox->viewport()->mapToGlobal(pos));
}

// Before a successful LoadFile there are no documents and nothing happens. A row of -1 is passed
// on, and WorkDocuments answers it with a message.
void TfrmViewChild::mnu_openClick()
{
    if (!m_documents)
        return;
    m_documents->open(filesbox->currentRow());
}

void TfrmViewChild::mnu_extractAllOpenClick()
{
    if (!m_documents)
        return;
    m_documents->extractAllAndOpen(filesbox->currentRow());
}

void TfrmViewChild::mnu_extractAllClick()
{
    if (!m_documents)
        return;
    m_documents->extractAll();
}

} // namespace lumo
