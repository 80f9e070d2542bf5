/*
 * Drives the coordinator's main window through its start, page changes, help menu, configuration
 * reloading and dialogs, and checks the progress window on its own. Each test gets two new
 * temporary folders: one serves as the program folder, the other becomes the current directory.
 * Files are put there before makeWindow, because building the window already runs the start
 * checks, while the configuration is judged on activation. Prompts, launched addresses and dialogs
 * end in fakes, so a test reads the outcome from m_prompter, m_launcher, m_dialogs and m_ends.
 */
#include "widgets/addresses.h"
#include "widgets/tfrmabout.h"
#include "widgets/tfrmprogress.h"
#include "app/tfrmschoolmain.h"
#include "config/config.h"
#include "destination/tfrmchoosepath.h"
#include "fakes.h"
#include "platform/services.h"
#include "testfiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <sys/stat.h>

using namespace lumo;
using lumo::test::FakeDialogRunner;
using lumo::test::FakeLauncher;
using lumo::test::FakePrompter;

using lumo::test::writeFile;
using lumo::test::readFile;

namespace {

const QString kNoSchoolInfo = QStringLiteral("Не заполнена информация об учебном заведении");

// Contents of info.ldx that the start accepts: a level block, then a data block with 18 lines,
// numbered 0 to 17, all ended by CR LF.
QByteArray validSchoolInfo()
{
    QByteArray out = "[level]\r\ns\r\n[/level]\r\n[data]\r\n";
    for (int i = 0; i < 18; ++i)
        out += "line " + QByteArray::number(i) + "\r\n";
    return out + "[/data]\r\n";
}

// Builds a config.txt with one symposium and one block for each caption. Alpha and Beta become
// group1 and group2, described as "about Alpha" and "about Beta". An empty list leaves the groups
// block empty, which the program reports as damage.
QByteArray configWithGroups(const QList<QByteArray> &captions)
{
    QByteArray out = "[symposyoms]\r\n[symposyoms]\r\n[1]One\r\n[/symposyoms]\r\n[/symposyoms]\r\n[groups]\r\n";
    int n = 0;
    for (const QByteArray &c : captions) {
        const QByteArray tag = "group" + QByteArray::number(++n);
        out += "[" + tag + "]\r\n[caption]\r\n" + c + "\r\n[/caption]\r\n[description]\r\nabout " + c
               + "\r\n[/description]\r\n[/" + tag + "]\r\n";
    }
    return out + "[/groups]\r\n";
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schoolInfoDecidesFirstPage_data();
    void schoolInfoDecidesFirstPage();
    void unopenableSchoolInfoOpensTheSchoolPage_data();
    void unopenableSchoolInfoOpensTheSchoolPage();
    void existingPupilIsLeftUntouched();
    void nonProgramPupilEndsTheProgram();
    void unwritableProgramFolderRunsOnWithStartPage();
    void emptyConfigurationEndsTheProgram();
    void helpMenuOpensUnderHelpButton_data();
    void helpMenuOpensUnderHelpButton();
    void helpOpensTheHelpPage();
    void linksSwitchPages();
    void changedConfigReachesNextActivation();
    void damagedConfigIsReportedOnce();
    void aboutLinksOpenTheirPages();
    void progressDotsContinueAcrossShowings();

private:
    std::unique_ptr<TfrmSchoolMain> makeWindow(const QString &programFolder = QString());
    void activate(QWidget *w);

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_work;
    // The current directory belongs to the whole process, so cleanup has to put it back for the
    // next test.
    QString m_oldCurrent;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;
    std::unique_ptr<Services> m_services;
    // Counts the window's requests to end the program; the test process itself goes on.
    int m_ends = 0;
    // Pointers without ownership, in the order of opening. Tests read them after the runner has
    // returned, while the main window is still alive.
    QList<QDialog *> m_dialogs;
    FakeDialogRunner m_runner;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// files or messages of another.
void TestMainWindow::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_program->isValid() && m_work->isValid());
    m_oldCurrent = QDir::currentPath();
    // Tests put config.txt, HelpSchool.html and pupil.exe into this folder and expect the window
    // to find them through the current directory.
    QVERIFY(QDir::setCurrent(m_work->path()));
    // The fakes get new values but remain the same objects, because Services refers to them and
    // the tests read them directly.
    m_prompter = FakePrompter();
    m_launcher = FakeLauncher();
    m_services = std::make_unique<Services>(Services{m_prompter, m_launcher});
    m_ends = 0;
    m_dialogs.clear();
}

void TestMainWindow::cleanup()
{
    // Left before the folder is removed, since some systems refuse to delete a current directory.
    QDir::setCurrent(m_oldCurrent);
    m_services.reset();
    m_work.reset();
    m_program.reset();
}

// When this returns, the start stage has already run, so a test can check pupil.exe, the base
// folder and the first page at once. An empty argument means the temporary program folder.
std::unique_ptr<TfrmSchoolMain> TestMainWindow::makeWindow(const QString &programFolder)
{
    MainWindowContext context;
    context.programFolder = programFolder.isEmpty() ? m_program->path() : programFolder;
    context.endProgram = [this] { ++m_ends; };
    // Records the dialog without running it. The answer 0 equals QDialog::Rejected, so a dialog
    // counts as cancelled and no test waits for a user.
    m_runner.answer = [this](QDialog &d) {
        m_dialogs.append(&d);
        return 0;
    };
    m_services->dialogs = &m_runner;
    return std::make_unique<TfrmSchoolMain>(*m_services, context);
}

// Waits until the window system reports the window as active, because the configuration and the
// progress timer both depend on activation and not on showing alone.
void TestMainWindow::activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// The column present tells a first start, with no base folder at all, from a file that is there
// but has no data block. Both must lead to the school page.
void TestMainWindow::schoolInfoDecidesFirstPage_data()
{
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("page");

    QTest::newRow("first start") << QByteArray() << false << "PL_Info";
    QTest::newRow("no data tag") << QByteArray("[level]\r\ns\r\n[/level]\r\n") << true << "PL_Info";
    QTest::newRow("valid") << validSchoolInfo() << true << "PL_start";
}

void TestMainWindow::schoolInfoDecidesFirstPage()
{
    QFETCH(QByteArray, info);
    QFETCH(bool, present);
    QFETCH(QString, page);
    const QString base = m_program->filePath(QStringLiteral("base"));
    if (present) {
        QVERIFY(QDir().mkdir(base));
        writeFile(base + QStringLiteral("/info.ldx"), info);
    }

    auto w = makeWindow();

    const QByteArray pupil = readFile(m_program->filePath(QStringLiteral("pupil.exe")));
    // The literal is split because E is a hex digit and would otherwise be taken into the escape.
    // The four bytes are the mark at the beginning of an ELF executable.
    QVERIFY2(pupil.startsWith("\x7f" "ELF"), "the data-entry program is written beside the program");
    QVERIFY(QFileInfo(base).isDir());
    // The folder must be absolute and end with a slash, so that a file name can be added directly.
    QCOMPARE(w->baseFolder(), QDir(base).absolutePath() + QLatin1Char('/'));
    QCOMPARE(w->currentPage()->objectName(), page);
    QVERIFY(m_prompter.texts(QStringLiteral("error")).isEmpty());
    QCOMPARE(m_ends, 0);
    // Without usable school information the user is told once and the way back is disabled. With
    // it, the start passes without a prompt of any kind.
    if (page == QLatin1String("PL_Info")) {
        QCOMPARE(m_prompter.texts(QStringLiteral("information")), QStringList{kNoSchoolInfo});
        auto *back = w->currentPage()->findChild<QPushButton *>(QStringLiteral("btn_back"));
        QVERIFY(back);
        QVERIFY(!back->isEnabled());
    } else {
        QVERIFY(m_prompter.calls.isEmpty());
    }
}

void TestMainWindow::unopenableSchoolInfoOpensTheSchoolPage_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("a folder") << false;
    QTest::newRow("a pipe") << true;
}

// info.ldx that is there but is no file: the start says so once and opens the page to
// enter the information again, instead of the read escaping from the window's making.
void TestMainWindow::unopenableSchoolInfoOpensTheSchoolPage()
{
    QFETCH(bool, pipe);
    const QString info = m_program->filePath(QStringLiteral("base/info.ldx"));
    // For the folder row the whole path is created, so info.ldx itself becomes a directory. For
    // the pipe row only its parent, base, is made here.
    QVERIFY(QDir().mkpath(pipe ? QFileInfo(info).path() : info));
    // Opening a pipe for reading normally blocks until a writer appears, so a start that opened it
    // like a file would hang here instead of failing.
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(info).constData(), 0600), 0);

    auto w = makeWindow();

    const QStringList errors = m_prompter.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    // The message has to name the path, in the form the user's system writes it.
    QVERIFY2(errors.first().contains(QDir::toNativeSeparators(info)), qPrintable(errors.first()));
    QCOMPARE(m_prompter.texts(QStringLiteral("information")), QStringList{kNoSchoolInfo});
    QCOMPARE(w->currentPage()->objectName(), QStringLiteral("PL_Info"));
    auto *back = w->currentPage()->findChild<QPushButton *>(QStringLiteral("btn_back"));
    QVERIFY(back);
    QVERIFY(!back->isEnabled());
    QCOMPARE(m_ends, 0);
}

void TestMainWindow::existingPupilIsLeftUntouched()
{
    const QString pupil = m_program->filePath(QStringLiteral("pupil.exe"));
    // The length is given because the text contains a zero byte, where counting by terminator
    // would stop: 17 characters, CR LF and two more bytes make 21.
    const QByteArray bytes("whatever was here\r\n\x00\x01", 21);
    writeFile(pupil, bytes);

    auto w = makeWindow();

    // A pupil.exe already beside the program is not checked or replaced, even though these bytes
    // are no program.
    QCOMPARE(readFile(pupil), bytes);
    QCOMPARE(m_ends, 0);
    QVERIFY(!w->hasEnded());
}

void TestMainWindow::nonProgramPupilEndsTheProgram()
{
    // This file lies in the current directory and not in the program folder, where a copy would
    // go.
    writeFile(m_work->filePath(QStringLiteral("pupil.exe")), "not a program");

    auto w = makeWindow();

    QCOMPARE(m_prompter.texts(QStringLiteral("error")), QStringList{QStringLiteral("Не верная установка программы")});
    QCOMPARE(m_ends, 1);
    // The window object is still built when the start fails; hasEnded is what tells the caller not
    // to go on with it.
    QVERIFY(w->hasEnded());
    QVERIFY(!QFileInfo::exists(m_program->filePath(QStringLiteral("pupil.exe"))));
    QVERIFY2(!QFileInfo::exists(m_program->filePath(QStringLiteral("base"))), "the stage stops at the failure");
    QVERIFY(m_prompter.texts(QStringLiteral("information")).isEmpty());
}

// The folder named here is never created, so writing pupil.exe into it has to fail. Unlike a bad
// pupil.exe, this gives one error and lets the program run on. The message about school
// information does not appear, and the start page stays open.
void TestMainWindow::unwritableProgramFolderRunsOnWithStartPage()
{
    const QString missing = m_program->filePath(QStringLiteral("gone"));

    auto w = makeWindow(missing);

    const QStringList errors = m_prompter.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("pupil.exe")), qPrintable(errors.first()));
    QVERIFY(m_prompter.texts(QStringLiteral("information")).isEmpty());
    QCOMPARE(m_ends, 0);
    QCOMPARE(w->currentPage()->objectName(), QStringLiteral("PL_start"));
}

void TestMainWindow::emptyConfigurationEndsTheProgram()
{
    QVERIFY(QDir().mkdir(m_program->filePath(QStringLiteral("base"))));
    // Valid school information keeps the start silent, so the single prompt checked later can come
    // only from the configuration.
    writeFile(m_program->filePath(QStringLiteral("base/info.ldx")), validSchoolInfo());
    writeFile(m_work->filePath(QStringLiteral("config.txt")), QByteArray());

    auto w = makeWindow();
    QVERIFY(m_prompter.calls.isEmpty());
    w->show();
    w->activateWindow();
    // Activation arrives through the event loop, so the result is polled for instead of being
    // checked at once.
    QTRY_COMPARE(m_ends, 1);

    QCOMPARE(m_prompter.texts(QStringLiteral("error")), QStringList{configMissingMessage()});
    QVERIFY(w->hasEnded());
    // Coming back to the window must not repeat the message.
    w->FormActivate();
    QCOMPARE(m_prompter.calls.size(), 1);
    // The second activation is called directly and must neither prompt nor ask for the end again.
    QCOMPARE(m_ends, 1);
}

void TestMainWindow::helpMenuOpensUnderHelpButton_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("start") << "PL_start";
    QTest::newRow("school") << "PL_Info";
    QTest::newRow("database") << "PL_Base";
}

void TestMainWindow::helpMenuOpensUnderHelpButton()
{
    QFETCH(QString, page);
    auto w = makeWindow();
    // Room below the window, so that the menu needs no shifting to stay on screen.
    w->move(0, 0);
    activate(w.get());
    if (page == QLatin1String("PL_start"))
        w->showStartPage();
    else if (page == QLatin1String("PL_Info"))
        w->showSchoolPage();
    else
        w->showBasePage();
    QCOMPARE(w->currentPage()->objectName(), page);

    // Searched under the current page, because the pages have help buttons with the same name.
    auto *help = w->currentPage()->findChild<QPushButton *>(QStringLiteral("btn_help"));
    auto *arrow = w->currentPage()->findChild<QToolButton *>(QStringLiteral("btn_helpMenu"));
    QVERIFY(help && arrow);
    QVERIFY(help->isVisible() && arrow->isVisible());
    // right() is the last column inside the button, so an arrow placed flush beside it begins one
    // pixel further on.
    QVERIFY2(arrow->geometry().left() >= help->geometry().right(), "the arrow sits right of the help button");

    QTest::mouseClick(arrow, Qt::LeftButton);
    QMenu *menu = w->helpMenu();
    QTRY_VERIFY(menu->isVisible());
    // Under the button, unless the screen ends first (Qt 5's offscreen screen is short): then
    // the menu is lifted just enough to stay on it.
    const QPoint under = help->mapToGlobal(QPoint(0, help->height()));
    const int screenBottom = menu->screen()->geometry().bottom();
    // bottom() is the last row inside the screen, hence the 1: on a screen 600 high it is 599, and
    // a menu of 60 rows may begin at 540 at most.
    QCOMPARE(menu->pos(), QPoint(under.x(), qMin(under.y(), screenBottom + 1 - menu->height())));
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->text();
    // The order matters too, since other tests trigger these entries by index, 0 for help and 1
    // for the about window.
    QCOMPARE(items, (QStringList{QStringLiteral("Вызов справки"), QStringLiteral("О программе...")}));
    menu->hide();
}

// The button and the first menu entry must both open the same local page as a document, which
// makes two equal calls.
void TestMainWindow::helpOpensTheHelpPage()
{
    writeFile(m_work->filePath(QStringLiteral("HelpSchool.html")), "<html>local help</html>");
    auto w = makeWindow();
    activate(w.get());
    w->showBasePage();

    QTest::mouseClick(w->currentPage()->findChild<QPushButton *>(QStringLiteral("btn_help")), Qt::LeftButton);
    w->helpMenu()->actions().at(0)->trigger();

    QCOMPARE(m_launcher.calls.size(), 2);
    for (const FakeLauncher::Call &c : m_launcher.calls) {
        QCOMPARE(c.kind, QStringLiteral("document"));
        QCOMPARE(c.path, m_work->filePath(QStringLiteral("HelpSchool.html")));
    }
}

void TestMainWindow::linksSwitchPages()
{
    QVERIFY(QDir().mkdir(m_program->filePath(QStringLiteral("base"))));
    writeFile(m_program->filePath(QStringLiteral("base/info.ldx")), validSchoolInfo());
    auto w = makeWindow();
    activate(w.get());
    // Looks the target up on the page that is open at the moment of the click, so btn_back means a
    // different button after each change of page. A hidden target fails under its own name.
    auto click = [&](const char *name) {
        QWidget *target = w->currentPage()->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(target && target->isVisible(), name);
        QTest::mouseClick(target, Qt::LeftButton);
    };
    auto page = [&] { return w->currentPage()->objectName(); };

    click("lbl_database");
    QCOMPARE(page(), QStringLiteral("PL_Base"));
    click("btn_back");
    QCOMPARE(page(), QStringLiteral("PL_start"));
    click("lbl_schoolInfo");
    QCOMPARE(page(), QStringLiteral("PL_Info"));
    // A stored school file lets the coordinator leave the page.
    click("btn_back");
    QCOMPARE(page(), QStringLiteral("PL_start"));

    // Both tasks ask for the destination first; cancelled, they change nothing.
    const qsizetype dialogs = m_dialogs.size();
    click("lbl_generate");
    click("lbl_send");
    QCOMPARE(page(), QStringLiteral("PL_start"));
    // One dialog for each click: the runner's cancelling answer ends both tasks before they can
    // change the page or show a message.
    QCOMPARE(m_dialogs.size(), dialogs + 2);
    QVERIFY(qobject_cast<TfrmChoosePath *>(m_dialogs.last()));
    QVERIFY(m_prompter.texts(QStringLiteral("information")).isEmpty());

    // The credit link is searched from the window and not from the page, as the banner holds it.
    QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("lbl_credit")), Qt::LeftButton);
    QCOMPARE(m_launcher.calls.size(), 1);
    QCOMPARE(m_launcher.calls.first().kind, QStringLiteral("url"));
    QCOMPARE(m_launcher.calls.first().path, kAuthorSiteUrl);

    click("btn_exit");
    QCOMPARE(m_ends, 1);
}

void TestMainWindow::changedConfigReachesNextActivation()
{
    const QString config = m_work->filePath(QStringLiteral("config.txt"));
    writeFile(config, configWithGroups({"Alpha", "Beta"}));
    auto w = makeWindow();
    activate(w.get());
    // mid(1) skips the entry that stands before the configured groups.
    QCOMPARE(GroupChoices(w->currentConfig()).mid(1), (Lines{"Alpha;about Alpha", "Beta;about Beta"}));

    writeFile(config, configWithGroups({"Gamma"}));
    // The file now has one group, but the window still holds the old three entries: the leading
    // one, Alpha and Beta. A changed file is not picked up while the window stays active.
    QCOMPARE(GroupChoices(w->currentConfig()).size(), 3);

    // A second window takes the activation away, so that activating the first one again is a real
    // change and triggers the reload.
    QWidget other;
    activate(&other);
    activate(w.get());
    QCOMPARE(GroupChoices(w->currentConfig()).mid(1), Lines{"Gamma;about Gamma"});
    QVERIFY(m_prompter.texts(QStringLiteral("error")).isEmpty());
}

void TestMainWindow::damagedConfigIsReportedOnce()
{
    QVERIFY(QDir().mkdir(m_program->filePath(QStringLiteral("base"))));
    writeFile(m_program->filePath(QStringLiteral("base/info.ldx")), validSchoolInfo());
    // No groups at all: unlike an empty file, which ends the program, this is reported as damage
    // and the program goes on.
    const QByteArray config = configWithGroups({});
    writeFile(m_work->filePath(QStringLiteral("config.txt")), config);
    auto w = makeWindow();
    activate(w.get());
    QWidget other;
    activate(&other);
    activate(w.get());
    // The window was activated twice with the same damaged bytes, yet the list holds one message.
    QCOMPARE(m_prompter.texts(QStringLiteral("error")), QStringList{configDamageText(config)});
    QVERIFY(configDamageText(config).contains(QStringLiteral("config.txt")));
    QCOMPARE(m_ends, 0);
    // The damaged lines are still loaded as they are and not replaced by an empty configuration.
    QCOMPARE(w->currentConfig(), configLinesFromBytes(config));
}

void TestMainWindow::aboutLinksOpenTheirPages()
{
    auto w = makeWindow();
    w->helpMenu()->actions().at(1)->trigger();
    QCOMPARE(m_dialogs.size(), 1);
    auto *about = qobject_cast<TfrmAbout *>(m_dialogs.first());
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(about->size(), QSize(431, 354));

    // The runner has only recorded the dialog, so the test shows it by hand; the clicks need a
    // window that is really on screen.
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QTest::mouseClick(about->findChild<QWidget *>(QStringLiteral("lbl_author")), Qt::LeftButton);
    QTest::mouseClick(about->findChild<QWidget *>(QStringLiteral("lbl_program")), Qt::LeftButton);
    QCOMPARE(m_launcher.calls.size(), 2);
    QCOMPARE(m_launcher.calls.at(0).path, kAuthorSiteUrl);
    QCOMPARE(m_launcher.calls.at(1).path, kProgramSiteUrl);
    QCOMPARE(m_launcher.calls.at(1).kind, QStringLiteral("url"));
    // The folder of the database, shown and opened.
    auto *base = about->findChild<QLabel *>(QStringLiteral("lbl_base"));
    QVERIFY(base && base->isVisible());
    // Checked through the tool tip, because the label may be shortened. The expected path has no
    // slash at its end, although baseFolder returns one.
    QCOMPARE(base->toolTip(), QDir::cleanPath(m_program->path() + QStringLiteral("/base")));
    QTest::mouseClick(base, Qt::LeftButton);
    QCOMPARE(m_launcher.calls.size(), 3);
    QCOMPARE(m_launcher.calls.at(2).path, base->toolTip());
    QVERIFY2(about->isVisible(), "a link leaves the window open");

    QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("btn_close")), Qt::LeftButton);
    QVERIFY(!about->isVisible());
}

// Ticks are called by hand, so the test does not have to wait a second for each.
void TestMainWindow::progressDotsContinueAcrossShowings()
{
    TfrmProgress progress;
    // The opening text has its own wording with three fixed dots; the first tick replaces it with
    // the one without dots.
    QCOMPARE(progress.waitText(), QStringLiteral("Пожалуйста , подождите..."));
    QVERIFY(!progress.isTimerRunning());
    activate(&progress);
    QVERIFY(progress.isTimerRunning());

    const QString wait = QStringLiteral("Пожалуйста, подождите");
    progress.tm_waitTimer();
    QCOMPARE(progress.waitText(), wait);
    progress.tm_waitTimer();
    QCOMPARE(progress.waitText(), wait + QStringLiteral("."));

    QWidget other;
    activate(&other);
    QVERIFY2(!progress.isTimerRunning(), "the dots stop while another window is active");

    progress.closeProgress();
    QVERIFY(!progress.isVisible());
    activate(&progress);
    QVERIFY(progress.isTimerRunning());
    // Two ticks were counted before the window was closed. The next four therefore have the
    // numbers 2, 3, 4 and 5, and their remainders by 4 give two dots, three, none and one.
    const QStringList next{wait + QStringLiteral(".."), wait + QStringLiteral("..."), wait, wait + QStringLiteral(".")};
    for (const QString &expected : next) {
        progress.tm_waitTimer();
        QCOMPARE(progress.waitText(), expected);
    }

    progress.setActionText(QStringLiteral("Получение данных"));
    QCOMPARE(progress.actionText(), QStringLiteral("Получение данных"));
    // Values outside the range must end at its limits and not leave the previous value standing.
    progress.setProgress(150);
    QCOMPARE(progress.progress(), 100);
    progress.setProgress(-3);
    QCOMPARE(progress.progress(), 0);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
