/*
 * Builds and runs the main window: a banner above a stack of three pages, each with its own bottom
 * bar. The constructor makes the pages, the shared dialogs and their connections, then checks what
 * the program needs on disk, which may open the school page or end the program before the window
 * is shown. Clicks switch the page or hand the work to a helper built on the same services. Each
 * activation loads the configuration again until the program is told to end, and the database page
 * is given the last one loaded.
 */
#include "platform/guard.h"
#include "app/tfrmschoolmain.h"

#include "platform/dialogrunner.h"
#include "widgets/addresses.h"
#include "widgets/helpwindow.h"
#include "widgets/openaddress.h"
#include "widgets/programbanner.h"
#include "app/entrygenerator.h"
#include "widgets/linklabel.h"
#include "widgets/pictures.h"
#include "widgets/tfrmabout.h"
#include "browse/basepage.h"
#include "browse/databasesender.h"
#include "browse/tfrmsearch.h"
#include "browse/tfrmviewsections.h"
#include "modules/modules.h"
#include "config/run.h"
#include "destination/tfrmchoosepath.h"
#include "documents/exporttoword.h"
#include "documents/tfrmtemplates.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "school/schoolpage.h"
#include "store/errors.h"
#include "store/schoolfile.h"
#include "store/tagged.h"

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumo {

namespace {

// The window is 65 + 481 = 546 pixels high. The bar and the line above it take 42 of a page's 481,
// which leaves 439 for its content.
constexpr int kBannerHeight = 65;
constexpr int kPageHeight = 481;
constexpr int kBarHeight = 42;

// Makes the folder absolute and ends it with exactly one slash, so that file names can be appended
// directly: "/opt/lumo" gives "/opt/lumo/". A root such as "/" already ends with one and is left
// as it is.
QString withSeparator(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(QDir(folder).absolutePath());
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

// A plain child widget does not paint its own background, so the palette colour would not show
// without the auto-fill.
void setWhite(QWidget *w)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
}

void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

} // namespace

// CustomizeWindowHint drops the default title bar controls, so only those listed appear and there
// is no maximise button. The services are kept by reference and must outlive the window.
TfrmSchoolMain::TfrmSchoolMain(Services &services, MainWindowContext context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_context(std::move(context))
{
    setObjectName(QStringLiteral("TfrmSchoolMain"));
    setWindowTitle(QStringLiteral("Люмо"));
    setFixedSize(707, kBannerHeight + kPageHeight);

    // Set before the pages are made, because they receive these folders in their constructors. For
    // "/opt/lumo" the base folder becomes "/opt/lumo/base/".
    m_programFolder = withSeparator(m_context.programFolder);
    m_baseFolder = m_programFolder + QStringLiteral("base/");

    auto *banner = new ProgramBanner(kBannerHeight, this);
    connect(banner, &ProgramBanner::creditClicked, this, &TfrmSchoolMain::lbl_creditClick);

    // Must exist before the first buildPage() call, which adds the finished page to it.
    m_pages = new QStackedWidget(this);
    m_pages->setFixedHeight(kPageHeight);

    btn_exit = new QPushButton(QStringLiteral("&Выход"));
    btn_exit->setObjectName(QStringLiteral("btn_exit"));
    connect(btn_exit, &QPushButton::clicked, this, &TfrmSchoolMain::btn_exitClick);
    // The buttons are made without a parent; buildPage() puts them in the page's bar, which then
    // owns them.
    PL_start = buildPage(QStringLiteral("PL_start"), buildStartContent(), {btn_exit});

    m_schoolPage = new SchoolPage(m_services, m_baseFolder);
    btn_backInfo = new QPushButton(QStringLiteral("&Назад"));
    // Both back buttons carry the object name btn_back, so a lookup by name has to start from the
    // page, not from the window.
    btn_backInfo->setObjectName(QStringLiteral("btn_back"));
    btn_save = new QPushButton(QStringLiteral("&Сохранить"));
    btn_save->setObjectName(QStringLiteral("btn_save"));
    connect(btn_backInfo, &QPushButton::clicked, this, &TfrmSchoolMain::btn_backClick);
    connect(btn_save, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmSchoolMain::btn_saveClick));
    PL_Info = buildPage(QStringLiteral("PL_Info"), m_schoolPage, {btn_backInfo, btn_save});

    m_basePage = new BasePage(m_services, m_programFolder, m_baseFolder);
    btn_backBase = new QPushButton(QStringLiteral("&Назад"));
    btn_backBase->setObjectName(QStringLiteral("btn_back"));
    connect(btn_backBase, &QPushButton::clicked, this, &TfrmSchoolMain::btn_backClick);
    PL_Base = buildPage(QStringLiteral("PL_Base"), m_basePage, {btn_backBase});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addWidget(m_pages);

    pm_help = new QMenu(this);
    pm_help->setObjectName(QStringLiteral("pm_help"));
    pm_help->addAction(QStringLiteral("Вызов справки"), this,
                       guarded(m_services.prompter, this, &TfrmSchoolMain::mi_helpClick));
    pm_help->addAction(QStringLiteral("О программе..."), this, &TfrmSchoolMain::mi_aboutClick);

    // One destination dialog serves the search window, the sections window, program generation and
    // database sending. It is made after the base page because that page's windows are handed the
    // pointer here.
    m_choosePath = new TfrmChoosePath(m_services, this);
    m_basePage->searchWindow()->setDestinationDialog(m_choosePath);
    m_basePage->sectionsWindow()->setDestinationDialog(m_choosePath);
    m_about = new TfrmAbout(m_services, TfrmAbout::coordinatorText(), this);
    m_about->setDatabaseFolder(m_baseFolder);
    m_templates = new TfrmTemplates(m_services, this);

    // The template window is made once, above, and reused for each export; the signal brings only
    // the list of files.
    connect(m_basePage, &BasePage::exportRequested, this,
            guarded(m_services.prompter,
                    [this](const QStringList &files) { ExportToWord(m_services, *m_templates, files); }));

    // The default page, set before the checks below, which may replace it with the school page.
    m_pages->setCurrentWidget(PL_start);
    // Has to come last: it may load and show the school page, disable its back button or end the
    // program, so all the widgets must already be there.
    creationStage();
}

// The widgets belong to the window through Qt's parent chain, so nothing needs deleting by hand.
TfrmSchoolMain::~TfrmSchoolMain() = default;

// Wraps the content in a white page with a line and a bar below it, adds the page to the stack and
// returns it. The content and the buttons are reparented, so the page owns them afterwards. Help
// stands on the left and the given buttons on the right, in list order.
QWidget *TfrmSchoolMain::buildPage(const QString &name, QWidget *content, const QList<QPushButton *> &buttons)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    setWhite(page);

    auto *line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setFixedHeight(kBarHeight - line->sizeHint().height());
    auto *help = new QPushButton(QStringLiteral("&Помощь"), bar);
    help->setObjectName(QStringLiteral("btn_help"));
    connect(help, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmSchoolMain::btn_helpClick));
    auto *arrow = new QToolButton(bar);
    arrow->setObjectName(QStringLiteral("btn_helpMenu"));
    arrow->setArrowType(Qt::DownArrow);
    arrow->setToolTip(QStringLiteral("Справка и сведения о программе"));
    arrow->setFixedWidth(18);
    // The menu is placed by the help button, not by the arrow that was clicked, so the lambda
    // carries that button along.
    connect(arrow, &QToolButton::clicked, this, [this, help] { btn_helpMenuClick(help); });

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    row->addWidget(help);
    // Takes back most of the row's 6-pixel spacing, so that the arrow sits close to the help
    // button.
    row->addSpacing(-5);
    row->addWidget(arrow);
    // The stretch takes up the spare width and so pushes the page's own buttons to the right edge.
    row->addStretch();
    for (QPushButton *b : buttons) {
        b->setParent(bar);
        b->setMinimumWidth(90);
        row->addWidget(b);
    }
    // The arrow is as tall as the button it belongs to.
    arrow->setFixedHeight(help->sizeHint().height());

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    content->setParent(page);
    // Only the content has a stretch factor, so it takes all the height the line and the bar
    // leave.
    layout->addWidget(content, 1);
    layout->addWidget(line);
    layout->addWidget(bar);
    m_pages->addWidget(page);
    return page;
}

// Lays out the four links with their hints on the left and the picture on the right. The result
// has no parent until buildPage() takes it.
QWidget *TfrmSchoolMain::buildStartContent()
{
    auto *content = new QWidget;
    auto *links = new QVBoxLayout;
    links->setSpacing(2);
    links->addStretch(2);

    // The handler is a member pointer, so one loop can connect every link; a new link needs only a
    // new row in the table.
    struct Link
    {
        const char *name;
        QString text;
        QString hint;
        void (TfrmSchoolMain::*handler)();
    };
    const Link table[] = {
        {"lbl_schoolInfo", QStringLiteral("Информация об учебном заведении"),
         QStringLiteral("Измените или дополните информацию о вашем учебном заведении"), &TfrmSchoolMain::lbl_schoolInfoClick},
        {"lbl_generate", QStringLiteral("Генерировать программу для ввода данных"),
         QStringLiteral("Облегчите сбор данных, создав программу для участников"), &TfrmSchoolMain::lbl_generateClick},
        {"lbl_database", QStringLiteral("Работа с базой данных"),
         QStringLiteral("Добавьте новые данные об участниках или измените уже существующие"), &TfrmSchoolMain::lbl_databaseClick},
        {"lbl_send", QStringLiteral("Отправка базы данных"),
         QStringLiteral("Подготовьте базу данных к отправке на другой компьютер"), &TfrmSchoolMain::lbl_sendClick},
    };
    bool first = true;
    for (const Link &l : table) {
        if (!first)
            links->addSpacing(22);
        first = false;
        auto *link = new LinkLabel(l.text, QColor(0, 102, 255), content);
        link->setObjectName(QString::fromLatin1(l.name));
        QFont f = link->font();
        // Scaled from the current font rather than fixed, so it follows the system's size: 10
        // points become 12.5.
        f.setPointSizeF(f.pointSizeF() * 1.25);
        link->setFont(f);
        connect(link, &LinkLabel::clicked, this, guarded(m_services.prompter, this, l.handler));
        auto *hint = new QLabel(l.hint, content);
        hint->setWordWrap(true);
        setTextColour(hint, QColor(70, 70, 70));
        links->addWidget(link);
        links->addWidget(hint);
    }
    // With the stretch of 2 above, spare height is split 2 to 3, which puts the links a little
    // above the middle: of 100 spare pixels, 40 go above and 60 below.
    links->addStretch(3);

    auto *picture = new QLabel(content);
    picture->setObjectName(QStringLiteral("img_start"));
    picture->setPixmap(pictures::startIllustration(QSize(175, 230)));
    picture->setAlignment(Qt::AlignCenter);

    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(28, 10, 12, 10);
    row->setSpacing(16);
    row->addLayout(links, 1);
    row->addWidget(picture);
    return content;
}

// Runs once, from the constructor. It makes sure that the data-entry program and the base folder
// are there, then reads the school data. With valid data the start page stays; otherwise the user
// is told and taken to the school page.
void TfrmSchoolMain::creationStage()
{
    // A file that is already there is left untouched; it is written only when missing.
    const QString pupil = m_programFolder + moduleFileName(ModuleKind::Entry);
    if (!QFileInfo::exists(pupil)) {
        try {
            if (!WriteModule(ModuleKind::Entry, pupil)) {
                m_services.prompter.error(QStringLiteral("Не верная установка программы"));
                endProgram();
                return;
            }
        } catch (const IoError &e) {
            // The program folder cannot even take the file: say so and run on without
            // touching the database folder.
            m_services.prompter.error(e.message());
            return;
        }
    }

    // The result is ignored because mkdir() also returns false when the folder exists, which is
    // the usual case. One level is enough: the parent already holds the file checked above.
    QDir().mkdir(m_baseFolder);

    const QString info = m_baseFolder + kSchoolFileName;
    // Two flags, because invalid data has two causes: a file that was read but holds no usable
    // data, and a file that could not be read. They open the same page in different ways.
    bool valid = false;
    bool readable = true;
    try {
        // Read as the school page reads it: every line end, a byte-order mark dropped.
        valid = readSchoolData(info).has_value();
    } catch (const IoError &e) {
        m_services.prompter.error(e.message());
        readable = false;
    }
    if (valid)
        return;
    m_services.prompter.information(QStringLiteral("Не заполнена информация об учебном заведении"));
    if (readable) {
        showSchoolPage();
        return;
    }
    // Loading would only fail again, and out of the window's making: the page opens
    // with its fields as they are, to be saved anew.
    btn_backInfo->setEnabled(false);
    // The page is shown without load(). Back stays disabled until btn_saveClick() has saved
    // successfully.
    m_pages->setCurrentWidget(PL_Info);
}

// Returns true with m_config replaced. On a read error or a missing configuration it shows a
// message, ends the program and returns false, so a caller must stop there.
bool TfrmSchoolMain::reloadConfig()
{
    std::optional<ConfigLines> config;
    try {
        config = LoadConfig();
    } catch (const IoError &e) {
        // Going on would show the same box at every activation, after every box.
        m_services.prompter.error(e.message());
        endProgram();
        return false;
    }
    if (!config) {
        m_services.prompter.error(configMissingMessage());
        endProgram();
        return false;
    }
    // Replaced only after a successful load, so a failed one leaves the previous lines in place.
    m_config = std::move(*config);
    m_configLoaded = true;
    // Told once: the window reloads the configuration at every activation.
    if (!m_damageReported) {
        // Set before the box is shown: closing the box activates the window again, which comes
        // back here and would otherwise show the message a second time.
        m_damageReported = true;
        const QString damage = configDamageMessage();
        if (!damage.isEmpty())
            m_services.prompter.error(damage);
    }
    return true;
}

// Safe to call repeatedly: only the first call hides the window and runs the callback.
void TfrmSchoolMain::endProgram()
{
    if (m_ended)
        return;
    // Set before hide() and the callback, so that an activation arriving meanwhile finds the
    // window already ended.
    m_ended = true;
    hide();
    // The callback may be empty; then the window only hides and hasEnded() tells the rest.
    if (m_context.endProgram)
        m_context.endProgram();
}

void TfrmSchoolMain::FormActivate()
{
    // After the end a reload could only bring up further messages for a window that is going away.
    if (m_ended)
        return;
    reloadConfig();
}

bool TfrmSchoolMain::event(QEvent *event)
{
    // The base class handles the event first, and its answer is returned unchanged; the reload is
    // an addition to it.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TfrmSchoolMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events also come when a minimised window is restored; only the first one centres, so a
    // position chosen by the user is kept.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        const QSize frame = frameGeometry().size();
        // On an area 1920 wide that starts at 0 the centre is 959, so a frame 707 wide begins at
        // 959 - 353 = 606.
        move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
}

QWidget *TfrmSchoolMain::currentPage() const { return m_pages->currentWidget(); }

void TfrmSchoolMain::showStartPage() { m_pages->setCurrentWidget(PL_start); }

void TfrmSchoolMain::showSchoolPage()
{
    // Back is available only if load() succeeds; otherwise the way to the start page opens after a
    // successful save.
    btn_backInfo->setEnabled(m_schoolPage->load());
    m_pages->setCurrentWidget(PL_Info);
}

void TfrmSchoolMain::showBasePage()
{
    // Normally an activation has already loaded the configuration. If not, it is loaded now, and
    // on failure the page is not opened because the program is ending.
    if (!m_configLoaded && !reloadConfig())
        return;
    m_basePage->open(m_config);
    m_pages->setCurrentWidget(PL_Base);
}

void TfrmSchoolMain::lbl_schoolInfoClick() { showSchoolPage(); }
void TfrmSchoolMain::lbl_databaseClick() { showBasePage(); }
void TfrmSchoolMain::lbl_generateClick()
{
    EntryGenerator(*m_choosePath, m_services).generate();
}

void TfrmSchoolMain::lbl_sendClick()
{
    DatabaseSender(*m_choosePath, m_services).sendBase(m_baseFolder);
}

void TfrmSchoolMain::lbl_creditClick() { openAddress(m_services.launcher, m_services.prompter, kAuthorSiteUrl); }

void TfrmSchoolMain::btn_exitClick() { endProgram(); }

void TfrmSchoolMain::btn_saveClick()
{
    // A failed save leaves Back as it was, so a page that had to be filled in stays in front.
    if (m_schoolPage->save())
        btn_backInfo->setEnabled(true);
}

void TfrmSchoolMain::btn_backClick() { showStartPage(); }

void TfrmSchoolMain::btn_helpClick()
{
    // The help window is made the first time a page is to be shown in it, then kept and reused.
    OpenHelp(m_services.launcher, m_services.prompter, QStringLiteral("School"), [this](const QString &page) {
        if (!m_help)
            m_help = new HelpWindow(m_services, this);
        m_help->showPage(page);
    });
}

void TfrmSchoolMain::btn_helpMenuClick(QWidget *helpButton)
{
    // popup() returns at once, without waiting for a choice. The point is the button's lower left
    // corner, so the menu drops down beneath it.
    pm_help->popup(helpButton->mapToGlobal(QPoint(0, helpButton->height())));
}

void TfrmSchoolMain::mi_helpClick() { btn_helpClick(); }

void TfrmSchoolMain::mi_aboutClick() { runModal(*m_about); }

int TfrmSchoolMain::runModal(QDialog &dialog)
{
    return runDialog(m_services, dialog);
}

} // namespace lumo
