/*
 * Tests two windows that meet in one stored value: the nomination dialog writes diploma, score and
 * youth mark as "2;7,5;1" to the comments file in the base, and the information window shows the
 * work with lines made from that value. Each test starts from a rebuilt program folder holding one
 * work and the school's info.ldx. Dialog tests go through runNomination, which acts on the window
 * from inside its own event loop; information tests store a value directly and read the window's
 * text. The last tests follow the button that runs viewer.exe on the shown work.
 */
#include "documents/tfrmgramot.h"
#include "documents/tfrmnomination.h"
#include "fakes.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/nominations.h"
#include "store/qtcompat.h"
#include "testfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace lumo;
using lumo::test::FakeLauncher;
using lumo::test::FakePrompter;

using lumo::test::cp;
using lumo::test::writeFile;
using lumo::test::readFile;

namespace {

// Fixed so that scores are read and written with a decimal comma, whatever the locale of the
// machine running the tests.
const QLocale kRussian(QLocale::Russian, QLocale::Russia);

// Builds one section with CRLF line ends: tag("group", {"2"}) gives "[group]", "2" and "[/group]",
// a line each. An empty list leaves the two markers next to each other.
QByteArray tag(const QByteArray &name, const QList<QByteArray> &lines)
{
    QByteArray out = "[" + name + "]\r\n";
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out + "[/" + name + "]\r\n";
}

// Fields are found by their position, so missing ones must still take up a line: four fields with
// size 6 give four lines and two empty ones. Fields beyond size are dropped.
QList<QByteArray> record(const QStringList &fields, int size)
{
    QList<QByteArray> out;
    for (int i = 0; i < size; ++i)
        out << (i < fields.size() ? cp(fields[i]) : QByteArray());
    return out;
}

// A work with two authors and one supervisor, in the data-entry program's layout.
QByteArray workBytes()
{
    QByteArray data = tag("group", {"2"}) + tag("section", {"1.2"}) + tag("theme", {cp(QStringLiteral("Свет и тень"))});
    // Positions 0 to 2 hold surname, first name and patronymic, 6 the school and 7 the class; the
    // other lines of the 25 stay empty. The two lists start equal but are filled independently.
    QStringList a1 = listOfSize<QString>(25), a2 = a1;
    a1[0] = QStringLiteral("ИВАНОВ"), a1[1] = QStringLiteral("Иван"), a1[2] = QStringLiteral("Иванович");
    a1[6] = QStringLiteral("МОУ лицей №5"), a1[7] = QStringLiteral("9 класс");
    a2[0] = QStringLiteral("ПЕТРОВА"), a2[1] = QStringLiteral("Анна"), a2[2] = QStringLiteral("Сергеевна");
    a2[6] = QStringLiteral("МОУ школа №1"), a2[7] = QStringLiteral("8 класс");
    data += tag("a1", record(a1, 25)) + tag("a2", record(a2, 25));
    data += tag("t1", record({QStringLiteral("Сидорова"), QStringLiteral("Мария"), QStringLiteral("Петровна"),
                              QStringLiteral("учитель физики")},
                             6));
    // The empty data section serves as a frame: its closing marker is replaced by the inner
    // sections followed by that same marker, which nests them inside it.
    return "[level]\r\nw\r\n[/level]\r\n[w]\r\n" + tag("data", {}).replace("[/data]\r\n", data + "[/data]\r\n")
           + "[files]\r\n[/files]\r\n[/w]\r\n";
}

} // namespace

// The temporary folder lives as long as the test object and is shared by the tests; what must be
// fresh for each one is rebuilt under it in init.
class TestNomination : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program;
    QString m_base;
    QString m_work;
    FakePrompter *m_prompter = nullptr;
    FakeLauncher *m_launcher = nullptr;
    Services *m_services = nullptr;

    // Opens the nomination window for the work; `act` runs once it is up.
    int runNomination(const std::function<void(TfrmNomination &)> &act)
    {
        TfrmNomination w(*m_services);
        w.setNumberLocale(kRussian);
        w.setWork(m_base, m_work);
        // Must be set before exec(), which blocks until the dialog closes. Capturing by reference
        // is sound because both the window and act outlive that call.
        QTimer::singleShot(0, &w, [&] {
            act(w);
            if (w.isVisible())
                w.reject(); // never leave the dialog open
        });
        // Returns the dialog's result: Accepted when act closed it through OK, Rejected when it
        // was cancelled or had to be closed by the timer.
        return w.exec();
    }

    // Takes a plain QWidget so that it serves both windows; the name must be that of a button
    // inside the window given.
    static void click(QWidget &w, const char *name)
    {
        QTest::mouseClick(w.findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }

    // Goes round the dialog, so a test can also store values that the dialog would refuse, such as
    // "9;x;1".
    void storeNomination(const QByteArray &value)
    {
        WriteNomination(m_base, m_work, value);
    }

    // Opens a new window on each call, so the text comes from the files as they are now and not
    // from an earlier load.
    QString infoText()
    {
        TfrmGramot g(*m_services, m_program, m_base);
        g.setNumberLocale(kRussian);
        g.LoadFile(m_work);
        return g.text();
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_program = m_dir.path() + QStringLiteral("/program/");
        m_base = m_program + QStringLiteral("base/");
        // Clears what the previous test left, above all the comments file, whose absence several
        // tests check.
        QDir(m_program).removeRecursively();
        QVERIFY(QDir().mkpath(m_base + QStringLiteral("2")));
        m_work = m_base + QStringLiteral("2/LumoDataFile(1).ldx");
        writeFile(m_work, workBytes());
        // 18 lines found by position, with the school's name first and its city last.
        QList<QByteArray> school = listOfSize<QByteArray>(18);
        school[0] = cp(QStringLiteral("МОУ лицей №5"));
        school[17] = cp(QStringLiteral("Челябинск"));
        // The level here is "s" and not "w", which makes this file a handy example of one that is
        // no work.
        writeFile(m_base + QStringLiteral("info.ldx"), "[level]\r\ns\r\n[/level]\r\n" + tag("data", school));
        m_prompter = new FakePrompter;
        m_launcher = new FakeLauncher;
        m_services = new Services{*m_prompter, *m_launcher};
    }

    void cleanup()
    {
        delete m_services;
        delete m_launcher;
        delete m_prompter;
    }

    void unchangedOkStoresZerosOverTheDefaults()
    {
        const int result = runNomination([&](TfrmNomination &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Номинация"));
            // The work has two authors, yet the label names just the first.
            QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lbl_work"))->text(),
                     QStringLiteral("Работа: «Свет и тень»\nАвтор: ИВАНОВ Иван Иванович"));
            QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("cmb_diploma"))->currentText(), QStringLiteral("Нет диплома"));
            QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("edt_score"))->text(), QStringLiteral("0"));
            QVERIFY(!w.findChild<QCheckBox *>(QStringLiteral("cb_young"))->isChecked());
            click(w, "btn_ok");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // The entry is the work's content key, an equals sign and the three values. Pressing OK
        // without a change still writes the zeros.
        QCOMPARE(readFile(m_base + kCommentsFileName), ContentKey(m_work) + "=0;0;0\r\n");
        // A stored "0;0;0" yields no text, so a work confirmed without any award reads as one
        // without a nomination.
        QCOMPARE(NominationText(m_base, m_work, kRussian), QByteArray());
    }

    void okStoresTheFieldsAndAReopenedWindowShowsThem()
    {
        runNomination([&](TfrmNomination &w) {
            w.findChild<QComboBox *>(QStringLiteral("cmb_diploma"))->setCurrentIndex(2);
            auto *score = w.findChild<QLineEdit *>(QStringLiteral("edt_score"));
            // The field already holds "0"; selecting it makes the typed digits replace it instead
            // of joining it.
            score->selectAll();
            QTest::keyClicks(score, QStringLiteral("7,5"));
            w.findChild<QCheckBox *>(QStringLiteral("cb_young"))->setChecked(true);
            click(w, "btn_ok");
        });
        // Diploma index 2, the score as typed and 1 for the ticked box. The short text made from
        // it puts the points in brackets and joins the youth mark with a plus.
        QCOMPARE(ReadNomination(m_base, m_work), QByteArray("2;7,5;1"));
        QCOMPARE(cp1251::toUnicode(NominationText(m_base, m_work, kRussian)), QStringLiteral("II (7,5) + ДМЖ"));
        // A second window has to read the values back from the file. It presses nothing, so
        // runNomination closes it. A failed comparison in here leaves just the lambda, and the
        // dialog is still closed.
        runNomination([&](TfrmNomination &w) {
            QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("cmb_diploma"))->currentText(), QStringLiteral("Диплом II степени"));
            QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("edt_score"))->text(), QStringLiteral("7,5"));
            QVERIFY(w.findChild<QCheckBox *>(QStringLiteral("cb_young"))->isChecked());
        });
    }

    void scoreThatIsNoNumberKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("score");
        QTest::newRow("letters") << QStringLiteral("много");
        // The Russian locale separates decimals with a comma, so "7.5" counts as no number where
        // "7,5" does.
        QTest::newRow("point where a comma belongs") << QStringLiteral("7.5");
        QTest::newRow("empty") << QString();
    }
    void scoreThatIsNoNumberKeepsTheWindowOpen()
    {
        QFETCH(QString, score);
        bool stillOpen = false;
        runNomination([&](TfrmNomination &w) {
            w.findChild<QLineEdit *>(QStringLiteral("edt_score"))->setText(score);
            click(w, "btn_ok");
            // Has to be noted here, since runNomination closes a window that is still open right
            // after act returns.
            stillOpen = w.isVisible();
        });
        QVERIFY(stillOpen);
        QCOMPARE(m_prompter->texts(QStringLiteral("information")), QStringList{QStringLiteral("Количество баллов должно быть числом")});
        // The refused score must not leave a partial entry: the comments file is not even created.
        QVERIFY(!QFile::exists(m_base + kCommentsFileName));
    }

    void cancelStoresNothing()
    {
        const int result = runNomination([&](TfrmNomination &w) {
            // Makes a change first, so that there is something Cancel has to throw away.
            w.findChild<QComboBox *>(QStringLiteral("cmb_diploma"))->setCurrentIndex(1);
            click(w, "btn_cancel");
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!QFile::exists(m_base + kCommentsFileName));
    }

    void unwritableCommentsFileIsReportedAndTheWindowStays()
    {
        storeNomination("1;1;0");
        // The entry is stored before the file becomes read-only, so the dialog opens on a good
        // value and fails only when it writes.
        QFile::setPermissions(m_base + kCommentsFileName, QFile::ReadOwner | QFile::ReadUser);
        bool stillOpen = false;
        runNomination([&](TfrmNomination &w) {
            click(w, "btn_ok");
            stillOpen = w.isVisible();
        });
        // Given back before the checks, because a failing check returns at once and would leave a
        // read-only file for the next init to delete.
        QFile::setPermissions(m_base + kCommentsFileName, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(stillOpen);
        QCOMPARE(m_prompter->texts(QStringLiteral("error")).size(), 1);
        // The failed write must leave the old entry whole.
        QCOMPARE(ReadNomination(m_base, m_work), QByteArray("1;1;0"));
    }

    void informationText()
    {
        // With no nomination stored the text ends at the supervisor's line, without a newline.
        // Empty fields of a record leave no stray commas or blanks.
        QCOMPARE(infoText(), QStringLiteral("Тема: Свет и тень\n"
                                            "Учебное заведение: МОУ лицей №5\n"
                                            "Авторы:\n"
                                            " ИВАНОВ Иван Иванович, МОУ лицей №5, 9 класс\n"
                                            " ПЕТРОВА Анна Сергеевна, МОУ школа №1, 8 класс\n"
                                            "Научные руководители:\n"
                                            " Сидорова Мария Петровна, учитель физики"));
    }

    void informationNominationLines_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("tail");
        // Each tail is what must follow the fixed text, so it begins with the newline that the
        // text itself does not end with.
        QTest::newRow("confirmed unchanged") << QByteArray("0;0;0") << QString();
        QTest::newRow("points only") << QByteArray("0;3;0") << QStringLiteral("\nБалл: 3");
        QTest::newRow("youth alone") << QByteArray("0;0;1") << QStringLiteral("\nНоминация: Диплом молодежного жюри");
        // A score of 0 gets no points line, here as in the rows above and below that have one.
        QTest::newRow("first and youth") << QByteArray("1;0;1")
                                         << QStringLiteral("\nНоминация: Диплом I степени + Диплом молодежного жюри");
        QTest::newRow("second with points") << QByteArray("2;7,5;0") << QStringLiteral("\nНоминация: Диплом II степени\nБалл: 7,5");
        QTest::newRow("negative points") << QByteArray("0;-2;0") << QString();
        // One bad value spoils the whole entry: the youth mark is 1, but it is not shown either.
        QTest::newRow("unreadable") << QByteArray("9;x;1") << QString();
    }
    void informationNominationLines()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, tail);
        storeNomination(value);
        QCOMPARE(infoText(), QStringLiteral("Тема: Свет и тень\n"
                                            "Учебное заведение: МОУ лицей №5\n"
                                            "Авторы:\n"
                                            " ИВАНОВ Иван Иванович, МОУ лицей №5, 9 класс\n"
                                            " ПЕТРОВА Анна Сергеевна, МОУ школа №1, 8 класс\n"
                                            "Научные руководители:\n"
                                            " Сидорова Мария Петровна, учитель физики")
                                 + tail);
    }

    void notAWorkFileLeavesTheWindowAsItWas()
    {
        TfrmGramot g(*m_services, m_program, m_base);
        g.LoadFile(m_work);
        const QString shown = g.text();
        // One file exists but is of another level, the other does not exist. Both get the same
        // message, and the work loaded before stays on show.
        g.LoadFile(m_base + QStringLiteral("info.ldx"));
        g.LoadFile(m_base + QStringLiteral("missing.ldx"));
        QCOMPARE(m_prompter->texts(QStringLiteral("error")),
                 (QStringList{QStringLiteral("Неверный формат файла"), QStringLiteral("Неверный формат файла")}));
        QCOMPARE(g.text(), shown);
        QCOMPARE(g.shownWorkFile(), m_work);
    }

    void moreRunsTheViewerOnTheShownWork()
    {
        // A recognisable content in place beforehand lets the end of the test prove that an
        // existing viewer is run as it is, not written anew.
        writeFile(m_program + QStringLiteral("viewer.exe"), "stand-in");
        TfrmGramot g(*m_services, m_program, m_base);
        QCOMPARE(g.windowTitle(), QStringLiteral("Информация о работе"));
        // Pressed before any work is loaded, so there is nothing to pass on: a message appears and
        // nothing is launched.
        click(g, "btn_view");
        QCOMPARE(m_prompter->texts(QStringLiteral("information")), QStringList{QStringLiteral("Ничего не выбрано")});
        QVERIFY(m_launcher->calls.isEmpty());

        g.LoadFile(m_work);
        bool disabledMeanwhile = false;
        // The hook runs while the fake launch is under way, the one moment at which the window can
        // be seen disabled; afterwards it must be enabled again.
        m_launcher->onRun = [&](const QString &, const QString &) { disabledMeanwhile = !g.isEnabled(); };
        click(g, "btn_view");
        QCOMPARE(m_launcher->calls.size(), 1);
        QCOMPARE(m_launcher->calls[0].kind, QStringLiteral("run"));
        QCOMPARE(m_launcher->calls[0].path, m_program + QStringLiteral("viewer.exe"));
        QCOMPARE(m_launcher->calls[0].argument, m_work);
        QVERIFY(disabledMeanwhile);
        QVERIFY(g.isEnabled());
        QCOMPARE(readFile(m_program + QStringLiteral("viewer.exe")), QByteArray("stand-in"));
    }

    void moreWritesAMissingViewerFirst()
    {
        TfrmGramot g(*m_services, m_program, m_base);
        g.LoadFile(m_work);
        click(g, "btn_view");
        // The folder had no viewer.exe, so the press itself must have put it there before the
        // launch that follows.
        QVERIFY(QFileInfo(m_program + QStringLiteral("viewer.exe")).size() > 0);
        QCOMPARE(m_launcher->calls.size(), 1);
        QCOMPARE(m_launcher->calls[0].argument, m_work);
    }

    void moreWithoutAViewerThatCanBeWritten()
    {
        // A file stands where the program folder should be: nothing can be written there.
        const QString blocked = m_dir.path() + QStringLiteral("/blocked");
        writeFile(blocked, "x");
        // Just the program folder is spoiled. The base stays valid, so the work loads and the
        // failure comes from the viewer alone.
        TfrmGramot g(*m_services, blocked + QStringLiteral("/"), m_base);
        g.LoadFile(m_work);
        click(g, "btn_view");
        QCOMPARE(m_prompter->texts(QStringLiteral("error")), QStringList{QStringLiteral("Просмотр в данной версии невозможен")});
        QVERIFY(m_launcher->calls.isEmpty());
    }
};

QTEST_MAIN(TestNomination)
#include "tst_nomination.moc"
