/*
 * Runs the main window, in which a participant fills in, loads and saves one work. Group, section,
 * people and files live in m_form, and the lists on screen are rebuilt from it after a change; the
 * theme and the long texts live in their widgets and are collected when saving. A group has to be
 * chosen first, because updateControls keeps most of the window disabled until m_form has one.
 * Saving goes from recordForSave to m_saver, which calls back for the destination, the disc and
 * the progress window. Loading goes the other way through LoadFile, which restores group, section
 * and theme in that order.
 */
#include "platform/guard.h"
#include "entry/tfrmmain.h"

#include "platform/dialogrunner.h"
#include "store/paths.h"
#include "widgets/addresses.h"
#include "widgets/helpwindow.h"
#include "widgets/openaddress.h"
#include "widgets/placement.h"
#include "widgets/programbanner.h"
#include "widgets/linklabel.h"
#include "widgets/pictures.h"
#include "widgets/tfrmabout.h"
#include "widgets/groupchooser.h"
#include "config/run.h"
#include "destination/tfrmchoosepath.h"
#include "destination/writetocd.h"
#include "entry/entryrules.h"
#include "entry/entrytexts.h"
#include "entry/formrows.h"
#include "entry/tfrmaddchild.h"
#include "entry/tfrmaddteach.h"
#include "entry/tfrmsections.h"
#include "entry/workwritejob.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "widgets/tfrmprogress.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace lumo {
namespace {

using entrytext::TextPage;
// The order of this table is the order of the tab buttons and of the stacked pages. Its tags are
// the keys that join a memo, a text in the work record and a refusal from the encoder.
const auto &kPages = entrytext::kTextPages;

LinkLabel *link(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new LinkLabel(text, QColor(0, 102, 255), parent);
    l->setObjectName(QString::fromLatin1(name));
    // A link that cannot be used must not look like one.
    QPalette pal = l->palette();
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(160, 160, 160));
    l->setPalette(pal);
    return l;
}

// The memo's text as typed: no-break spaces and the like stay what they are.
QString memoText(const QPlainTextEdit *memo)
{
    // toPlainText would turn no-break spaces into ordinary ones. The raw text ends a paragraph
    // with U+2029 and marks a soft break with U+2028, so both are replaced: paragraphs "a" and "b"
    // come out as "a", a newline, "b".
    QString text = memo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// The selected row of a person list; -1 after saying that none is selected.
int selectedPerson(QListWidget *list, int count, Prompter &prompter, const QString &none)
{
    const int row = list->currentRow();
    // A list can have a current row while nothing is selected, so both are tested. The count is
    // the size of the list in m_form, which makes a returned row a valid index there as well.
    if (row < 0 || row >= count || !list->currentItem()->isSelected()) {
        prompter.information(none);
        return -1;
    }
    return row;
}

// The author or supervisor dialog on a copy of record; record takes the dialog's answer
// only when it is accepted.
template<typename Dialog, typename Record>
bool askPerson(const Services &services, Dialog &dialog, Record &record)
{
    // The dialogs live as long as the window and are used again and again, so this call is what
    // removes the previous person's values. Adding a person passes an empty record for the same
    // reason.
    dialog.setRecord(record);
    if (runDialog(services, dialog) != QDialog::Accepted)
        return false;
    record = dialog.record();
    return true;
}

} // namespace

// The saver's callback uses m_progress, which is created later in the body, so nothing may save
// before the constructor has finished. The dialogs and widgets get this window as their parent or
// ancestor, and Qt deletes them with it.
TfrmMain::TfrmMain(Services &services, ConfigLines config, QString argument, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_form(std::move(config)), m_argument(std::move(argument)),
      m_saver(services, [this](const QString &target,
                               const WorkRecord &record) { return writeWithProgress(*m_progress, target, record); }),
      m_documents(services)
{
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QStringLiteral("Регистрация участника конференции \"Люмо\""));
    setAcceptDrops(true);

    m_addChild = new TfrmAddChild(m_services, this);
    m_addTeach = new TfrmAddTeach(m_services, this);
    m_sections = new TfrmSections(m_services, this);
    m_progress = new TfrmProgress(this);
    m_about = new TfrmAbout(m_services,
                            QStringLiteral("Программа ввода данных помогает участнику конференции «Люмо» "
                                           "зарегистрировать свою исследовательскую работу.\n\n"
                                           "В ней указывают возрастную группу и секцию, название работы, "
                                           "сведения об авторах и научных руководителях, аннотацию и "
                                           "прилагают файлы работы.\n\n"
                                           "Заполненную работу сохраняют в файл на съёмный диск, в папку или "
                                           "на компакт-диск и передают координатору учебного заведения, "
                                           "который добавляет её в базу данных конференции. Сохранённый файл "
                                           "можно снова открыть в этой программе и исправить."),
                            this);
    m_choosePath = new TfrmChoosePath(m_services, this);
    // The first callback asks where to save and answers nullopt when the user cancels. The second
    // writes the finished files with the burner picked in that same dialog, so it relies on
    // m_choosePath still holding the choice made in the first.
    m_saver.setDestination(
        [this]() -> std::optional<SaveDestination> {
            if (runDialog(m_services, *m_choosePath) != QDialog::Accepted)
                return std::nullopt;
            return SaveDestination{m_choosePath->choice() == DestinationChoice::Cd, m_choosePath->DestinationPath()};
        },
        [this](const QStringList &files, QString *reason) {
            if (!WriteToCD(m_choosePath->burner(), files, reason))
                return false;
            // True goes back to the saver only after this wait has returned; a failed start leaves
            // above with false and does not wait.
            m_choosePath->waitForBurn();
            return true;
        });

    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("PL_main"));
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    auto *columns = new QHBoxLayout(page);
    columns->setContentsMargins(10, 8, 10, 6);
    columns->setSpacing(14);
    columns->addWidget(buildLeftColumn(), 0);
    columns->addWidget(buildTexts(), 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildBanner());
    layout->addWidget(page, 1);
    layout->addWidget(line);
    layout->addWidget(buildBottomBar());

    // Group entries as the coordinator's selector shows them, without "all groups".
    const Lines choices = GroupChoices(m_form.config());
    // Leaving out entry 0 makes the position in cb_group one less than the group number:
    // choices[1] lands at index 0 and is group 1. cb_groupCloseUp adds the one back and LoadFile
    // takes it off, so all three places must change together.
    for (qsizetype i = 1; i < choices.size(); ++i)
        cb_group->addItem(cp1251::toUnicode(choices[i]));
    // No group is preselected; cb_groupCloseUp ignores a negative index, so the form stays without
    // a group until the user picks one.
    cb_group->setCurrentIndex(-1);

    // This touches widgets from all the build functions, so it has to come after them. The size is
    // taken last, when the group entries and the layouts are in place: a hint of 650 by 560 gives
    // a window of 707 by 560.
    updateControls();
    const QSize hint = sizeHint();
    setFixedSize(qMax(707, hint.width()), qMax(546, hint.height()));
}

TfrmMain::~TfrmMain() = default;

QWidget *TfrmMain::buildBanner()
{
    auto *banner = new ProgramBanner(65, this);
    connect(banner, &ProgramBanner::creditClicked, this, &TfrmMain::lbl_creditClick);
    return banner;
}

QWidget *TfrmMain::buildLeftColumn()
{
    auto *column = new QWidget(this);
    column->setFixedWidth(360);
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);

    v->addWidget(makeHeading(QStringLiteral("Возрастная группа"), column));
    cb_group = new GroupChooser(column);
    cb_group->setObjectName(QStringLiteral("cb_group"));
    // The form reacts to the list being closed. LoadFile sets the index from code and therefore
    // calls the slot itself.
    connect(cb_group, &GroupChooser::closedUp, this, &TfrmMain::cb_groupCloseUp);
    v->addWidget(cb_group);
    v->addSpacing(6);

    v->addWidget(makeHeading(QStringLiteral("Информация о работе"), column));
    v->addWidget(new QLabel(QStringLiteral("Секция(симпозиум):"), column));
    auto *sectRow = new QHBoxLayout;
    edt_sect = new QLineEdit(WorkForm::kNoSectionText, column);
    edt_sect->setObjectName(QStringLiteral("edt_sect"));
    edt_sect->setReadOnly(true);
    // A QLineEdit has no click signal, so eventFilter watches for the mouse and treats a click on
    // the section like the link beside it.
    edt_sect->installEventFilter(this);
    lbl_changeSect = link("lbl_changeSect", QStringLiteral("Изменить"), column);
    connect(lbl_changeSect, &LinkLabel::clicked, this,
            guarded(m_services.prompter, this, &TfrmMain::lbl_changeSectClick));
    sectRow->addWidget(edt_sect, 1);
    sectRow->addWidget(lbl_changeSect);
    v->addLayout(sectRow);
    v->addWidget(new QLabel(QStringLiteral("Тема вашей научной работы:"), column));
    edt_theme = new QLineEdit(column);
    edt_theme->setObjectName(QStringLiteral("edt_theme"));
    v->addWidget(edt_theme);
    v->addSpacing(4);

    // Builds a person list with its three links, once for authors and once for supervisors. The
    // new widgets go out through the reference parameters into the members, so the connections
    // below must stay after both calls.
    auto personBox = [this, column](const QString &title, const char *listName, QListWidget *&list,
                                    const char *names[3], LinkLabel *&add, LinkLabel *&edit, LinkLabel *&del) {
        auto *box = new QGroupBox(title, column);
        list = new QListWidget(box);
        list->setObjectName(QString::fromLatin1(listName));
        // Room for three rows plus the frame: a line spacing of 16 gives a height of 56.
        list->setFixedHeight(list->fontMetrics().lineSpacing() * 3 + 8);
        add = link(names[0], QStringLiteral("Добавить"), box);
        edit = link(names[1], QStringLiteral("Изменить"), box);
        del = link(names[2], QStringLiteral("Удалить"), box);
        auto *links = new QVBoxLayout;
        links->setSpacing(2);
        links->addWidget(add);
        links->addWidget(edit);
        links->addWidget(del);
        links->addStretch();
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(6, 2, 6, 6);
        row->addWidget(list, 1);
        row->addLayout(links);
        return box;
    };
    const char *autorLinks[3] = {"lbl_addAutor", "lbl_editAutor", "lbl_delAutor"};
    const char *teacherLinks[3] = {"lbl_addTeacher", "lbl_editTeacher", "lbl_delTeacher"};
    v->addWidget(personBox(QStringLiteral("Авторы (участники)"), "list_autors", list_autors, autorLinks, lbl_addAutor,
                           lbl_editAutor, lbl_delAutor));
    v->addWidget(personBox(QStringLiteral("Научный руководитель(и)"), "list_teachers", list_teachers, teacherLinks,
                           lbl_addTeacher, lbl_editTeacher, lbl_delTeacher));
    connect(lbl_addAutor, &LinkLabel::clicked, this, guarded(m_services.prompter, this, &TfrmMain::lbl_addAutorClick));
    connect(lbl_editAutor, &LinkLabel::clicked, this,
            guarded(m_services.prompter, this, &TfrmMain::lbl_editAutorClick));
    connect(lbl_delAutor, &LinkLabel::clicked, this, guarded(m_services.prompter, this, &TfrmMain::lbl_delAutorClick));
    connect(lbl_addTeacher, &LinkLabel::clicked, this,
            guarded(m_services.prompter, this, &TfrmMain::lbl_addTeacherClick));
    connect(lbl_editTeacher, &LinkLabel::clicked, this,
            guarded(m_services.prompter, this, &TfrmMain::lbl_editTeacherClick));
    connect(lbl_delTeacher, &LinkLabel::clicked, this,
            guarded(m_services.prompter, this, &TfrmMain::lbl_delTeacherClick));
    // A double click also makes its row current and selected, so the edit slots find the person
    // through selectedPerson and have no need of the signal's item.
    connect(list_autors, &QListWidget::itemDoubleClicked, this,
            guarded(m_services.prompter, this, &TfrmMain::lbl_editAutorClick));
    connect(list_teachers, &QListWidget::itemDoubleClicked, this,
            guarded(m_services.prompter, this, &TfrmMain::lbl_editTeacherClick));
    v->addSpacing(4);

    v->addWidget(makeHeading(QStringLiteral("Файлы вашей работы"), column));
    lv_files = new QTreeWidget(column);
    lv_files->setObjectName(QStringLiteral("lv_files"));
    lv_files->setRootIsDecorated(false);
    lv_files->setHeaderLabels({QStringLiteral("Имя файла"), QStringLiteral("Папка")});
    lv_files->setColumnWidth(0, 160);
    lv_files->setSelectionMode(QAbstractItemView::SingleSelection);
    lv_files->setContextMenuPolicy(Qt::CustomContextMenu);
    lv_files->setMinimumHeight(lv_files->fontMetrics().lineSpacing() * 4 + 30);
    v->addWidget(lv_files, 1);
    auto *fileLinks = new QHBoxLayout;
    lbl_addFile = link("lbl_addFile", QStringLiteral("Добавить файл в список"), column);
    lbl_delFile = link("lbl_delFile", QStringLiteral("Удалить файл из списка"), column);
    fileLinks->addWidget(lbl_addFile);
    fileLinks->addStretch();
    fileLinks->addWidget(lbl_delFile);
    v->addLayout(fileLinks);
    connect(lbl_addFile, &LinkLabel::clicked, this, guarded(m_services.prompter, this, &TfrmMain::lbl_addFileClick));
    connect(lbl_delFile, &LinkLabel::clicked, this, guarded(m_services.prompter, this, &TfrmMain::lbl_delFileClick));

    pm_files = new QMenu(this);
    pm_files->setObjectName(QStringLiteral("pm_files"));
    mi_open = pm_files->addAction(QStringLiteral("Открыть"), this,
                                  guarded(m_services.prompter, this, &TfrmMain::mi_openClick));
    mi_extractOpen = pm_files->addAction(QStringLiteral("Извлечь все и открыть"), this,
                                         guarded(m_services.prompter, this, &TfrmMain::mi_extractOpenClick));
    mi_extractAll = pm_files->addAction(QStringLiteral("Извлечь все ..."), this,
                                        guarded(m_services.prompter, this, &TfrmMain::mi_extractAllClick));
    pm_files->setDefaultAction(mi_open);
    // What the menu allows depends on the selected row and on where the files come from, so it is
    // refreshed right before each showing. The position arrives in viewport coordinates, below the
    // header, hence the mapping through the viewport and not through the tree.
    connect(lv_files, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        updateFileMenu();
        pm_files->popup(lv_files->viewport()->mapToGlobal(pos));
    });
    connect(lv_files, &QTreeWidget::itemDoubleClicked, this,
            guarded(m_services.prompter, this, &TfrmMain::mi_openClick));
    return column;
}

QWidget *TfrmMain::buildTexts()
{
    auto *column = new QWidget(this);
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(makeHeading(QStringLiteral("Описание проекта"), column));

    // Fourteen pages do not fit one row of tabs: the page buttons wrap over rows.
    auto *tabs = new QGridLayout;
    tabs->setSpacing(2);
    auto *group = new QButtonGroup(column);
    group->setExclusive(true);
    tc_desc = new QStackedWidget(column);
    tc_desc->setObjectName(QStringLiteral("tc_desc"));
    tc_desc->setFrameShape(QFrame::StyledPanel);
    int i = 0;
    for (const TextPage &p : kPages) {
        auto *button = new QToolButton(column);
        button->setObjectName(QStringLiteral("tab_") + QString::fromLatin1(p.tag));
        button->setText(QString::fromUtf8(p.caption));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(button, i);
        // The counter serves as button id, page index and grid place at once: 7 goes to row 2,
        // column 1. Because id and page index agree, idClicked can drive the stack directly below,
        // and a page must be added for each button in the same pass.
        tabs->addWidget(button, i / 3, i % 3);
        m_tabButtons.append(button);

        auto *pageWidget = new QWidget(tc_desc);
        auto *pv = new QVBoxLayout(pageWidget);
        pv->setContentsMargins(6, 6, 6, 6);
        auto *hint = new QLabel(QString::fromUtf8(p.hint), pageWidget);
        hint->setWordWrap(true);
        auto *memo = new QPlainTextEdit(pageWidget);
        memo->setObjectName(QStringLiteral("mm_") + QString::fromLatin1(p.tag));
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The Tab key moves on to the next control, so it does not put a tab character into the
        // text.
        memo->setTabChangesFocus(true);
        pv->addWidget(hint);
        pv->addWidget(memo, 1);
        tc_desc->addWidget(pageWidget);
        m_memos.insert(p.tag, memo);
        ++i;
    }
    connect(group, &QButtonGroup::idClicked, tc_desc, &QStackedWidget::setCurrentIndex);
    // setChecked does not emit idClicked, but the stack already shows its first page, so button
    // and page agree from the start.
    m_tabButtons.first()->setChecked(true);
    v->addLayout(tabs);
    v->addWidget(tc_desc, 1);
    column->setMinimumWidth(330);
    return column;
}

QWidget *TfrmMain::buildBottomBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setFixedHeight(40);
    btn_help = new QPushButton(QStringLiteral("&Помощь"), bar);
    btn_help->setObjectName(QStringLiteral("btn_help"));
    connect(btn_help, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmMain::btn_helpClick));
    btn_helpMenu = new QToolButton(bar);
    btn_helpMenu->setObjectName(QStringLiteral("btn_helpMenu"));
    btn_helpMenu->setArrowType(Qt::DownArrow);
    btn_helpMenu->setToolTip(QStringLiteral("Справка, сведения о программе и выход"));
    btn_helpMenu->setFixedWidth(18);
    pm_help = new QMenu(this);
    pm_help->setObjectName(QStringLiteral("pm_help"));
    pm_help->addAction(QStringLiteral("Вызов справки"), this,
                       guarded(m_services.prompter, this, &TfrmMain::btn_helpClick));
    pm_help->addAction(QStringLiteral("О программе..."), this,
                       guarded(m_services.prompter, this, &TfrmMain::mi_aboutClick));
    pm_help->addSeparator();
    // On the window too, so that Ctrl+Q works without the menu open.
    mi_exit = new QAction(QStringLiteral("Выход"), this);
    mi_exit->setObjectName(QStringLiteral("mi_exit"));
    mi_exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mi_exit->setShortcutContext(Qt::WindowShortcut);
    connect(mi_exit, &QAction::triggered, this, &QWidget::close);
    addAction(mi_exit);
    pm_help->addAction(mi_exit);
    // The menu opens under the help button and not under the arrow, so that the two behave like
    // one split button.
    connect(btn_helpMenu, &QToolButton::clicked, this,
            [this] { pm_help->popup(btn_help->mapToGlobal(QPoint(0, btn_help->height()))); });

    btn_load = new QPushButton(QStringLiteral("Загрузить "), bar);
    btn_load->setObjectName(QStringLiteral("btn_load"));
    btn_save = new QPushButton(QStringLiteral("&Сохранить"), bar);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    connect(btn_load, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmMain::btn_loadClick));
    connect(btn_save, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmMain::btn_saveClick));

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    row->addWidget(btn_help);
    // The negative gap pulls the arrow up to the help button; the equal height set below completes
    // the pair.
    row->addSpacing(-5);
    row->addWidget(btn_helpMenu);
    row->addStretch();
    for (QPushButton *b : {btn_load, btn_save}) {
        b->setMinimumWidth(100);
        row->addWidget(b);
    }
    btn_helpMenu->setFixedHeight(btn_help->sizeHint().height());
    return bar;
}

// Replaces both callbacks from the constructor together, so the saver no longer goes through
// m_choosePath.
void TfrmMain::setDestination(WorkSaver::DestinationChooser chooser, WorkSaver::CdWriter cdWriter)
{
    m_saver.setDestination(std::move(chooser), std::move(cdWriter));
}

// An unknown tag gives a null pointer.
QPlainTextEdit *TfrmMain::memo(const QByteArray &tag) const { return m_memos.value(tag); }

// Switches the button and the page separately, because checking a button from code does not emit
// the signal that turns the page. A tag that is not in the table changes nothing.
void TfrmMain::showTextPage(const QByteArray &tag)
{
    for (int i = 0; i < int(std::size(kPages)); ++i)
        if (tag == kPages[i].tag) {
            m_tabButtons[i]->setChecked(true);
            tc_desc->setCurrentIndex(i);
        }
}

// Derives the enabled state of the controls from m_form alone, so it must be called after each
// change of group or section. Loading stays possible without a group, and so do the text pages not
// marked lockedUntilGroup. The theme also needs to be unlocked, and the supervisors need
// supervisorsEnabled(). AddFile and dragEnterEvent read the state of lv_files set here as their
// permission to take a file.
void TfrmMain::updateControls()
{
    const bool on = m_form.group() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{edt_sect, lbl_changeSect, list_autors, lbl_addAutor, lbl_editAutor,
                                                       lbl_delAutor, lv_files, lbl_addFile, lbl_delFile, btn_save})
        w->setEnabled(on);
    edt_theme->setEnabled(on && !m_form.themeLocked());
    const bool teachers = on && m_form.supervisorsEnabled();
    for (QWidget *w : std::initializer_list<QWidget *>{list_teachers, lbl_addTeacher, lbl_editTeacher, lbl_delTeacher})
        w->setEnabled(teachers);
    for (const TextPage &p : kPages)
        if (p.lockedUntilGroup)
            m_memos.value(p.tag)->setEnabled(on);
}

void TfrmMain::showSection()
{
    edt_sect->setText(cp1251::toUnicode(m_form.sectionText()));
    // A long section name is shown from its beginning; the tooltip holds the whole of it and is
    // left empty while no section is chosen.
    edt_sect->setCursorPosition(0);
    edt_sect->setToolTip(m_form.section().isEmpty() ? QString() : edt_sect->text());
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events can come more than once in the life of a window. It is centred at the first one,
    // so that later ones leave it where the user has moved it.
    if (!m_placed) {
        m_placed = true;
        centreOverOwner(this);
    }
    // The zero timer lets the show event finish first, so loading a file and any message about it
    // come from the event loop.
    if (!m_activated)
        QTimer::singleShot(0, this, &TfrmMain::FormActivate);
}

void TfrmMain::FormActivate()
{
    // A second show event may have queued another call before the first one ran, so the flag is
    // tested here too.
    if (m_activated)
        return;
    m_activated = true;
    // An argument that names an existing file is opened. Any other one is kept as the place to
    // save to, so a path to a file that does not exist yet starts an empty form with its target
    // already set.
    if (!m_argument.isEmpty() && QFileInfo(m_argument).isFile())
        LoadFile(m_argument);
    else
        m_saveTarget = m_argument;
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The filter hears of clicks on a disabled field as well, so the state is checked here. The
    // dialog is opened through a timer, because running it at once would hold up the delivery of
    // the mouse release that the field still has to get.
    if (watched == edt_sect && event->type() == QEvent::MouseButtonRelease && edt_sect->isEnabled())
        QTimer::singleShot(0, this, &TfrmMain::lbl_changeSectClick);
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::cb_groupCloseUp()
{
    const int entry = cb_group->currentIndex();
    if (entry < 0)
        return;
    QString theme = edt_theme->text();
    // The theme is kept in its field and not in m_form, so it is lent to the form by reference and
    // written back afterwards, as the form may have changed it. Entry 2 of the list is group 3.
    m_form.chooseGroup(entry + 1, theme);
    edt_theme->setText(theme);
    showSection();
    updateControls();
}

void TfrmMain::lbl_changeSectClick()
{
    // The slot is reached from the link, from a click on the field and from recordForSave, so it
    // checks for a group itself. The section list is handed over anew each time, because it
    // follows the state of the form.
    if (m_form.group() < 1)
        return;
    m_sections->UpdateSections(m_form.sections());
    if (runDialog(m_services, *m_sections) == QDialog::Accepted)
        SetSection(m_sections->chosenCode());
}

// Used for the dialog's answer and for a loaded file alike. The theme goes through the form by
// reference as in cb_groupCloseUp, and the controls are refreshed because the theme's lock and the
// supervisors are asked of the form again.
void TfrmMain::SetSection(const QByteArray &code)
{
    QString theme = edt_theme->text();
    m_form.setSection(code, theme);
    edt_theme->setText(theme);
    showSection();
    updateControls();
}

void TfrmMain::fillAuthorList()
{
    // The whole list is rebuilt in the order of m_form.authors, so a row number is also an index
    // there. Clearing loses the current row, which is why an edit selects it again afterwards.
    list_autors->clear();
    for (const TDataChild &a : m_form.authors)
        list_autors->addItem(personLine(a[0], a[1], a[2]));
}

void TfrmMain::fillTeacherList()
{
    list_teachers->clear();
    for (const TDataTeach &t : m_form.supervisors)
        list_teachers->addItem(personLine(t[0], t[1], t[2]));
}

void TfrmMain::fillFileList()
{
    lv_files->clear();
    QFileIconProvider icons;
    for (const AttachmentRow &row : m_form.files) {
        auto *item = new QTreeWidgetItem(lv_files, {row.name, row.source});
        item->setToolTip(1, row.source);
        // For a file on disk, source is its folder, and folder plus name gives the path whose own
        // icon is asked for. A row stored inside a saved work has no such path and gets the
        // general file icon.
        item->setIcon(0, isStoredSource(row.source) ? icons.icon(QFileIconProvider::File)
                                                    : icons.icon(QFileInfo(withSlash(row.source) + row.name)));
    }
}

void TfrmMain::lbl_addAutorClick()
{
    // The limit is tested before the dialog opens, so that nobody fills in a record that could not
    // be added.
    if (m_form.authors.size() >= WorkForm::kMaxAuthors) {
        m_services.prompter.information(entrytext::kOneAuthorOnly);
        return;
    }
    TDataChild author;
    if (!askPerson(m_services, *m_addChild, author))
        return;
    m_form.authors.append(author);
    fillAuthorList();
}

void TfrmMain::lbl_editAutorClick()
{
    const int row = selectedPerson(list_autors, m_form.authors.size(), m_services.prompter, entrytext::kNoAuthor);
    // The test of row comes first and keeps -1 from being used as an index. The dialog's answer
    // goes straight into the element of m_form, and a cancel leaves that element alone.
    if (row < 0 || !askPerson(m_services, *m_addChild, m_form.authors[row]))
        return;
    fillAuthorList();
    list_autors->setCurrentRow(row);
}

void TfrmMain::lbl_delAutorClick()
{
    const int row = selectedPerson(list_autors, m_form.authors.size(), m_services.prompter, entrytext::kNoAuthor);
    if (row < 0)
        return;
    m_form.authors.removeAt(row);
    fillAuthorList();
}

void TfrmMain::lbl_addTeacherClick()
{
    // As with the authors, a full list is reported before anything is typed; a cancelled dialog
    // adds no row.
    if (m_form.supervisors.size() >= WorkForm::kMaxSupervisors) {
        m_services.prompter.information(entrytext::tooManySupervisors(WorkForm::kMaxSupervisors));
        return;
    }
    TDataTeach supervisor;
    if (!askPerson(m_services, *m_addTeach, supervisor))
        return;
    m_form.supervisors.append(supervisor);
    fillTeacherList();
}

void TfrmMain::lbl_editTeacherClick()
{
    const int row = selectedPerson(list_teachers, m_form.supervisors.size(), m_services.prompter, entrytext::kNoSupervisor);
    if (row < 0 || !askPerson(m_services, *m_addTeach, m_form.supervisors[row]))
        return;
    fillTeacherList();
    list_teachers->setCurrentRow(row);
}

void TfrmMain::lbl_delTeacherClick()
{
    const int row = selectedPerson(list_teachers, m_form.supervisors.size(), m_services.prompter, entrytext::kNoSupervisor);
    if (row < 0)
        return;
    m_form.supervisors.removeAt(row);
    fillTeacherList();
}

void TfrmMain::lbl_addFileClick()
{
    const QStringList chosen = m_services.prompter.openFiles(QStringLiteral("Добавить файл в список"),
                                                             QStringLiteral("Документы|*.doc|Все файлы|*.*"), false);
    if (!chosen.isEmpty())
        AddFile(chosen.first());
}

void TfrmMain::AddFile(const QString &path)
{
    // Links and drops both end here, and the list is enabled only while a group is chosen. The
    // name is then checked for characters outside code page 1251 and for a clash with a file
    // already listed: "работа.doc" passes the first check, a name in Chinese characters does not.
    // Each refusal returns before m_form is touched.
    if (!lv_files->isEnabled())
        return;
    const QString name = QFileInfo(path).fileName();
    const QString bad = cp1251::firstUnencodable(name);
    if (!bad.isEmpty()) {
        m_services.prompter.information(entrytext::fileNameUnencodable(name, bad));
        return;
    }
    if (m_form.nameClashes(path)) {
        m_services.prompter.information(entrytext::fileNameClash(name));
        return;
    }
    // The list is redrawn only when the form has really taken the file.
    if (m_form.addFile(path))
        fillFileList();
}

// Gives an index into m_form.files, or -1 without a selected row. This relies on fillFileList
// adding the rows in the order of m_form.files.
int TfrmMain::selectedFileRow() const
{
    QTreeWidgetItem *item = lv_files->currentItem();
    if (!item || !item->isSelected())
        return -1;
    const int row = lv_files->indexOfTopLevelItem(item);
    return row < m_form.files.size() ? row : -1;
}

void TfrmMain::lbl_delFileClick()
{
    const int row = selectedFileRow();
    if (row < 0) {
        m_services.prompter.information(entrytext::kNoFile);
        return;
    }
    m_form.files.removeAt(row);
    fillFileList();
}

void TfrmMain::updateFileMenu()
{
    const int row = selectedFileRow();
    bool anyStored = false;
    for (const AttachmentRow &r : m_form.files)
        anyStored = anyStored || isStoredSource(r.source);
    // Opening needs a selected row, and extracting with opening needs that row to be stored in a
    // work. Extracting everything needs no selection, just one stored file anywhere in the list.
    mi_open->setEnabled(row >= 0);
    mi_extractOpen->setEnabled(row >= 0 && isStoredSource(m_form.files[row].source));
    mi_extractAll->setEnabled(anyStored);
}

void TfrmMain::mi_openClick()
{
    const int row = selectedFileRow();
    // A double click comes here without passing updateFileMenu, so the row has to be checked
    // again.
    if (row >= 0)
        m_documents.open(m_form.files[row]);
}

void TfrmMain::mi_extractOpenClick()
{
    // No check is made here: updateFileMenu disables this action unless a stored row is selected.
    m_documents.extractAllAndOpen(m_form.files, selectedFileRow());
}

void TfrmMain::mi_extractAllClick()
{
    m_documents.extractAll(m_form.files);
}

void TfrmMain::clearForm()
{
    // The form is emptied first, because the lists, the section and the enabled state are rebuilt
    // from it. The theme and the memos exist only in their widgets and are cleared by hand.
    m_form.clear();
    fillAuthorList();
    fillTeacherList();
    fillFileList();
    for (QPlainTextEdit *m : std::as_const(m_memos))
        m->clear();
    edt_theme->clear();
    showSection();
    updateControls();
}

bool TfrmMain::LoadFile(const QString &path)
{
    std::optional<WorkRecord> work;
    try {
        // There are two ways to fail: an Error brings its own message, an empty result means that
        // the file was read but is no work. Both return before clearForm.
        work = loadWorkRecord(path);
    } catch (const Error &e) {
        m_services.prompter.error(e.message());
        return false;
    }
    // A file that is no work must not cost the pupil what the form already holds.
    if (!work) {
        m_services.prompter.error(entrytext::kBadFormat);
        return false;
    }
    clearForm();
    // A group number outside the list is skipped: with four entries, 4 selects index 3, while 0
    // and 5 select nothing. The slot is called by hand so that m_form learns of the group before
    // the section is set.
    if (work->group >= 1 && work->group <= cb_group->count()) {
        cb_group->setCurrentIndex(work->group - 1);
        cb_groupCloseUp();
    }
    // The section must come after the group and before the theme. Setting it can change the theme
    // field, and whether the theme is locked is asked afterwards; a locked theme keeps the form's
    // text and the one from the file is passed over.
    SetSection(work->section);
    if (!m_form.themeLocked())
        edt_theme->setText(cp1251::toUnicode(work->theme));
    edt_theme->setCursorPosition(0);
    m_form.authors = work->authors;
    m_form.supervisors = work->supervisors;
    for (auto it = m_memos.cbegin(); it != m_memos.cend(); ++it) {
        // A tag that the file does not have gives an empty text, so that memo stays blank.
        it.value()->setPlainText(cp1251::toUnicodeText(work->texts.value(it.key())));
    }
    // The path of the work file becomes the source of each attachment, which later tells that it
    // must be taken out of that file.
    for (const AttachmentRow &row : work->attachments)
        m_form.addStoredFile(row.name, path);
    fillAuthorList();
    fillTeacherList();
    fillFileList();
    updateControls();
    // Set at the very end, so a load that failed keeps the earlier target. From now on saving
    // starts from the file just opened.
    m_saveTarget = path;
    return true;
}

void TfrmMain::btn_loadClick()
{
    const QStringList chosen =
        m_services.prompter.openFiles(QStringLiteral("Загрузить работу"), QStringLiteral("Данные|*.ldx|Все файлы|*.*"), false);
    if (!chosen.isEmpty())
        LoadFile(chosen.first());
}

// Returns a complete record, or nullopt once the user has been told what is wrong. The typed texts
// are encoded first, and mandatory items are looked for only when that has worked, since the
// record is made from the encoded texts.
std::optional<WorkRecord> TfrmMain::recordForSave()
{
    TypedTexts typed{edt_theme->text(), {}};
    for (auto it = m_memos.cbegin(); it != m_memos.cend(); ++it)
        typed.texts.insert(it.key(), memoText(it.value()));
    const EncodedTexts encoded = encodeTypedTexts(typed);
    if (!encoded.refusal.isEmpty()) {
        m_services.prompter.information(encoded.refusal);
        // An empty tag means that the theme was refused; otherwise the tag names the text page.
        // That page has to be shown before its memo gets the focus, because a widget on a hidden
        // page cannot take it.
        if (encoded.refusedTag.isEmpty()) {
            edt_theme->setFocus();
        } else {
            showTextPage(encoded.refusedTag);
            m_memos.value(encoded.refusedTag)->setFocus();
        }
        return std::nullopt;
    }
    WorkRecord record = m_form.record(encoded.theme, encoded.texts);
    // One missing item is reported at a time, and the user is led to it: group and theme get the
    // focus, section and author open their dialogs. Even if the dialog supplies the item, the
    // result is still nullopt, so the user presses save again and the whole check runs anew.
    switch (missingMandatory(record, m_form.config())) {
    case MissingItem::None:
        return record;
    case MissingItem::Group:
        m_services.prompter.information(kMandatoryMessage);
        cb_group->setFocus();
        break;
    case MissingItem::Section:
        m_services.prompter.information(kMandatoryMessage);
        lbl_changeSectClick();
        break;
    case MissingItem::Theme:
        m_services.prompter.information(kMandatoryMessage);
        edt_theme->setFocus();
        break;
    case MissingItem::Author:
        m_services.prompter.information(kMandatoryMessage);
        lbl_addAutorClick();
        break;
    }
    return std::nullopt;
}

void TfrmMain::btn_saveClick()
{
    // The target is the file last loaded or the path given at the start, and is empty when there
    // was neither.
    if (const std::optional<WorkRecord> record = recordForSave())
        m_saver.save(m_saveTarget, *record);
}

void TfrmMain::btn_helpClick()
{
    OpenHelp(m_services.launcher, m_services.prompter, QStringLiteral("Child"), [this](const QString &page) {
        // The help window is created when a page is first shown in it and then reused, so repeated
        // calls do not pile up windows.
        if (!m_help)
            m_help = new HelpWindow(m_services, this);
        m_help->showPage(page);
    });
}

void TfrmMain::mi_aboutClick()
{
    runDialog(m_services, *m_about);
}

void TfrmMain::lbl_creditClick() { openAddress(m_services.launcher, m_services.prompter, kAuthorSiteUrl); }

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Without a group the list is disabled and the drag is turned down at once, so the cursor
    // already shows that nothing can be dropped.
    if (event->mimeData()->hasUrls() && lv_files->isEnabled())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // The first address decides: a web link is ignored, and of three dropped files the first is
    // added. AddFile then makes the same checks as for a file picked in the dialog.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    AddFile(urls.first().toLocalFile());
    event->acceptProposedAction();
}

} // namespace lumo
