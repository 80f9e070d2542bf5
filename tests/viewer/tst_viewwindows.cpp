// The viewer's windows with test doubles: what they show, the document menu and the
// folder window's second viewer.
#include "viewerfixture.h"

#include "fakes.h"
#include "platform/services.h"
#include "viewer/tfrmviewcd.h"
#include "viewer/tfrmviewchild.h"
#include "viewer/tfrmviewdistrict.h"
#include "viewer/tfrmviewschool.h"

#include "store/leftovers.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;
using namespace lumo::test;

// Drives the viewer's windows directly, without showing them: a test writes a small work, school
// or district file into one temporary folder, loads it into a window and reads the child widgets
// back by object name. Prompts and program launches go to two fakes, which record the calls and
// hand back prepared answers, so a test can check what the user would have been told or what would
// have been opened. The folder and the fakes are shared by the tests, which Qt runs in declaration
// order; init() empties the recorded calls between them, but files on disk stay.
class TestViewWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;
    // Built from the two fakes, so it has to be declared after them: members are initialised in
    // declaration order.
    Services m_services{m_prompter, m_launcher};

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Tries the widget classes in turn. qobject_cast gives null for a null pointer, so a missing
    // child falls through to a marker such as "<no edt_phone>" and the comparison fails with a
    // readable message instead of crashing.
    static QString text(QWidget *w, const char *name)
    {
        QWidget *child = w->findChild<QWidget *>(QLatin1String(name));
        if (auto *edit = qobject_cast<QLineEdit *>(child))
            return edit->text();
        if (auto *label = qobject_cast<QLabel *>(child))
            return label->text();
        if (auto *combo = qobject_cast<QComboBox *>(child))
            return combo->currentText();
        return QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // The child must exist, since the pointer is used unchecked. A disabled parent also makes this
    // false.
    static bool enabled(QWidget *w, const char *name) { return w->findChild<QWidget *>(QLatin1String(name))->isEnabled(); }

    // A work with two documents; the second one's stored name climbs out of its folder.
    QString workWithDocuments(QByteArray *first, QByteArray *second)
    {
        *first = "first document\r\n";
        *second = QByteArray(300, '\x01') + "second";
        // Both sources must be on disk before writeWorkFile(), because the record carries only
        // names and folders. The second one sits in src, not src/in, since "../evil.txt" taken
        // from src/in leads there.
        writeFile(path("src/in/report.doc"), *first);
        writeFile(path("src/evil.txt"), *second);
        WorkRecord r = sampleWork();
        r.attachments = {{"report.doc", path("src/in")}, {"../evil.txt", path("src/in")}};
        const QString file = path("docs.ldx");
        writeWorkFile(file, r);
        return file;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Runs before each test and each data row. It does not touch the queued folders and answers or
    // openResult, so a test has to use up what it queues and restore what it switches.
    void init()
    {
        m_prompter.calls.clear();
        m_launcher.calls.clear();
        m_launcher.onRun = nullptr;
    }

    void workWindowShowsTheWork()
    {
        WorkRecord r = sampleWork();
        TDataChild second = author("ПЕТРОВ", "Пётр", "Петрович");
        // Differs from the first author's number, so the check after switching authors can't pass
        // on stale text.
        second[4] = "(351)000-00-01";
        r.authors << second;
        writeWorkFile(path("work.ldx"), r);

        TfrmViewChild w(m_services, path("tmp"));
        QVERIFY(w.LoadFile(path("work.ldx")));
        QCOMPARE(w.windowTitle(), QStringLiteral("Люмо - Просмотр работы"));
        QCOMPARE(text(&w, "edt_group"), QStringLiteral("3"));
        // The record holds only "1.4"; the window adds the section's title to it.
        QCOMPARE(text(&w, "edt_section"), QStringLiteral("(1.4) Машиностроение, аэрокосмонавтика, металлургия, системы "
                                                         "вооружения; техника и технологии; нанотехнологии"));
        QCOMPARE(text(&w, "edt_theme"), QStringLiteral("Прочность композитов"));
        auto *authors = w.findChild<QComboBox *>("cb_autors");
        QCOMPARE(authors->count(), 2);
        QCOMPARE(authors->itemText(1), QStringLiteral("ПЕТРОВ Пётр Петрович"));
        QCOMPARE(text(&w, "cb_autors"), QStringLiteral("ИВАНОВ Иван Иванович"));
        QCOMPARE(text(&w, "edt_phone"), QStringLiteral("(351)123-45-67"));
        // Joined from two separate author fields, the school and the class.
        QCOMPARE(text(&w, "edt_school"), QStringLiteral("МОУ лицей №31, 10 класс"));
        QCOMPARE(text(&w, "edt_mail"), QStringLiteral("pupil@example.ru"));
        QCOMPARE(text(&w, "edt_father"), QStringLiteral("Иванов Пётр Сергеевич, (351)222-33-44"));
        // The sample fills the father's fields and leaves the mother's empty; an absent parent is
        // shown as this placeholder, not as blank text.
        QCOMPARE(text(&w, "edt_mother"), QStringLiteral("<нет>"));
        QCOMPARE(text(&w, "cb_teachers"), QStringLiteral("ПЕТРОВА Анна Сергеевна"));
        QCOMPARE(text(&w, "edt_work"), QStringLiteral("учитель физики"));
        QVERIFY(enabled(&w, "edt_phone") && enabled(&w, "cb_teachers") && enabled(&w, "edt_work"));
        QCOMPARE(w.memo("description")->toPlainText(), QStringLiteral("Первая строка\nВторая строка"));
        QCOMPARE(w.memo("perspectives")->toPlainText(), QStringLiteral("Дальше"));
        QVERIFY(w.findChild<QLineEdit *>("edt_phone")->isReadOnly());
        QVERIFY(w.memo("description")->isReadOnly());

        // Choosing the second author in the list shows that author's fields.
        authors->setCurrentIndex(1);
        QCOMPARE(text(&w, "edt_phone"), QStringLiteral("(351)000-00-01"));
        QCOMPARE(text(&w, "edt_father"), QStringLiteral("<нет>"));
        QVERIFY(m_prompter.calls.isEmpty());
    }

    void workWithoutSupervisorsDisablesTheirFields()
    {
        WorkRecord r = sampleWork();
        r.supervisors.clear();
        writeWorkFile(path("alone.ldx"), r);
        TfrmViewChild w(m_services, path("tmp"));
        QVERIFY(w.LoadFile(path("alone.ldx")));
        QCOMPARE(w.findChild<QComboBox *>("cb_teachers")->count(), 0);
        QVERIFY(!enabled(&w, "cb_teachers"));
        QVERIFY(!enabled(&w, "edt_work"));
        // Blank here, unlike the placeholder used for an absent parent.
        QCOMPARE(text(&w, "edt_work"), QString());
        QVERIFY(enabled(&w, "cb_autors"));
    }

    // Three ways to fail: a file of another level, one with no level section, and no file at all.
    // Empty bytes stand for the last.
    void nonWorkFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("school file") << sheetFile("s", schoolData());
        QTest::newRow("no level") << crlf({"[w]", "[data]", "[/data]", "[/w]"});
        QTest::newRow("missing file") << QByteArray();
    }
    void nonWorkFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        // Named after the data row, so the rows don't share a file and the one for "missing file"
        // is never created.
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + ".ldx");
        if (!bytes.isEmpty())
            writeFile(file, bytes);
        TfrmViewChild w(m_services, path("tmp"));
        QVERIFY(!w.LoadFile(file));
        // Compares the whole list, so a second error message would fail the test too.
        QCOMPARE(m_prompter.texts("error"), QStringList{"Неверный формат файла"});
    }

    void openDecodesIntoTheTemporaryFolder()
    {
        QByteArray first, second;
        const QString file = workWithDocuments(&first, &second);
        TfrmViewChild w(m_services, path("tmp"));
        QVERIFY(w.LoadFile(file));
        auto *files = w.findChild<QListWidget *>("filesbox");
        QCOMPARE(files->count(), 2);
        QCOMPARE(files->item(1)->text(), QStringLiteral("../evil.txt"));

        w.updateFilesMenu();
        const QList<QAction *> menu = w.filesMenu()->actions();
        QCOMPARE(menu[0]->text(), QStringLiteral("Открыть"));
        // With no document chosen the first two entries are off, while the third doesn't depend on
        // a choice.
        QVERIFY(!menu[0]->isEnabled() && !menu[1]->isEnabled() && menu[2]->isEnabled());

        files->setCurrentRow(1);
        // The same QAction pointers are checked with no further updateFilesMenu() call, so the
        // window must react to the selection itself and change the existing actions, not rebuild
        // the menu.
        QVERIFY(menu[0]->isEnabled() && menu[1]->isEnabled());
        w.mnu_openClick();
        QCOMPARE(m_launcher.calls.size(), 1);
        QCOMPARE(m_launcher.calls[0].kind, QStringLiteral("document"));
        // The stored "../evil.txt" is cut down to its file name; followed literally from tmp, it
        // would land one folder higher.
        QCOMPARE(m_launcher.calls[0].path, path("tmp/evil.txt"));
        QCOMPARE(readFile(path("tmp/evil.txt")), second);
        // Only the chosen document is decoded. This relies on no earlier test having put
        // report.doc into tmp, so keep it ahead of the test below that opens that document there.
        QVERIFY(!QFileInfo::exists(path("tmp/report.doc")));
        QVERIFY(m_prompter.calls.isEmpty());
    }

    void extractAllAndOpenWritesEveryDocument()
    {
        QByteArray first, second;
        const QString file = workWithDocuments(&first, &second);
        // A folder of its own, so files decoded into tmp by other tests can't satisfy the checks.
        TfrmViewChild w(m_services, path("tmp2"));
        QVERIFY(w.LoadFile(file));
        w.findChild<QListWidget *>("filesbox")->setCurrentRow(0);
        w.mnu_extractAllOpenClick();
        QCOMPARE(readFile(path("tmp2/report.doc")), first);
        QCOMPARE(readFile(path("tmp2/evil.txt")), second);
        // Both documents are written, but only the chosen one is opened.
        QCOMPARE(m_launcher.calls.size(), 1);
        QCOMPARE(m_launcher.calls[0].path, path("tmp2/report.doc"));
        // Nothing of it lingers once the viewer ends.
        removeFilesLeftForExit();
        QVERIFY(!QFileInfo::exists(path("tmp2/report.doc")));
        QVERIFY(!QFileInfo::exists(path("tmp2/evil.txt")));
    }

    void openReportsWhenNothingCanShowIt()
    {
        QByteArray first, second;
        const QString file = workWithDocuments(&first, &second);
        TfrmViewChild w(m_services, path("tmp"));
        QVERIFY(w.LoadFile(file));
        w.findChild<QListWidget *>("filesbox")->setCurrentRow(0);
        m_launcher.openResult = false;
        w.mnu_openClick();
        // Restored before the checks, because a failing QCOMPARE returns at once and init() would
        // not reset it for later tests.
        m_launcher.openResult = true;
        QCOMPARE(m_prompter.texts("error").size(), 1);
        QVERIFY(m_prompter.texts("error")[0].contains(QStringLiteral("report.doc")));
    }

    // The stored names come from pupils' files: every document lands inside the chosen
    // folder, and a file already there is replaced only on Yes.
    void extractAllStaysInsideTheChosenFolder()
    {
        QByteArray first, second;
        const QString file = workWithDocuments(&first, &second);
        // Nested one level down so that an escaping "../evil.txt" would land in "chosen", still
        // within the test's folder, where its absence is checked.
        const QString chosen = path("chosen/inner");
        QDir().mkpath(chosen);
        writeFile(chosen + "/report.doc", "mine");
        TfrmViewChild w(m_services, path("tmp"));
        QVERIFY(w.LoadFile(file));

        m_prompter.folders.enqueue(chosen);
        // One answer is enough: only report.doc is already there, so only it raises a question.
        m_prompter.answers.enqueue(false);
        w.mnu_extractAllClick();
        QCOMPARE(m_prompter.texts("chooseFolder"), QStringList{"Выберите папку"});
        QCOMPARE(m_prompter.texts("question").size(), 1);
        QCOMPARE(readFile(chosen + "/report.doc"), QByteArray("mine"));
        QCOMPARE(readFile(chosen + "/evil.txt"), second);
        QVERIFY(!QFileInfo::exists(path("chosen/evil.txt")));
        // The closing message appears once even though one document was refused.
        QCOMPARE(m_prompter.texts("information").size(), 1);

        m_prompter.calls.clear();
        m_prompter.folders.enqueue(chosen);
        // Two answers this time, as the first pass left evil.txt there beside the old report.doc.
        m_prompter.answers.enqueue(true);
        m_prompter.answers.enqueue(true);
        w.mnu_extractAllClick();
        QCOMPARE(m_prompter.texts("question").size(), 2);
        QCOMPARE(readFile(chosen + "/report.doc"), first);

        // Cancelling the folder dialog writes nothing and says nothing more.
        m_prompter.calls.clear();
        w.mnu_extractAllClick();
        // The one call is the folder dialog itself; with the queue empty the fake acts as if it
        // was cancelled.
        QCOMPARE(m_prompter.calls.size(), 1);
        QVERIFY(m_launcher.calls.isEmpty());
    }

    void folderWindowListsAndOpensASecondViewer()
    {
        const QString folder = path("export") + QLatin1Char('/');
        writeFile(folder + "Autorun.inf", crlf({"[open]", "open=viewer.exe", "icon=viewer.exe"}));
        writeWorkFile(folder + "LumoDataFile(1).ldx", sampleWork());
        TfrmViewCD w(m_services, folder, QStringLiteral("/opt/export/Viewer.exe"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Содержимое папки"));
        w.FormActivate();
        QTableWidget *lv = w.list();
        QCOMPARE(lv->columnCount(), 4);
        QCOMPARE(lv->horizontalHeaderItem(2)->text(), QStringLiteral("Участник"));
        // Autorun.inf lies in the same folder but gets no row.
        QCOMPARE(lv->rowCount(), 1);
        QCOMPARE(lv->item(0, 2)->text(), QStringLiteral("ИВАНОВ Иван Иванович"));
        QCOMPARE(lv->item(0, 3)->text(), QStringLiteral("Прочность композитов"));

        // No row chosen: nothing starts.
        w.lvDblClick();
        QVERIFY(m_launcher.calls.isEmpty());

        // A work added while the second viewer runs is listed when the window comes back.
        bool disabledMeanwhile = false;
        // Called while lvDblClick() is still waiting for the launched viewer. It captures locals
        // by reference, which is fine because init() drops it before the next test.
        m_launcher.onRun = [&](const QString &, const QString &) {
            disabledMeanwhile = !w.isEnabled();
            WorkRecord added = sampleWork();
            added.theme = cp("Новая работа");
            writeWorkFile(folder + "LumoDataFile(2).ldx", added);
        };
        lv->selectRow(0);
        w.lvDblClick();
        QCOMPARE(m_launcher.calls.size(), 1);
        QCOMPARE(m_launcher.calls[0].kind, QStringLiteral("run"));
        QCOMPARE(m_launcher.calls[0].path, QStringLiteral("/opt/export/Viewer.exe"));
        QCOMPARE(m_launcher.calls[0].argument, folder + "LumoDataFile(1).ldx");
        QVERIFY(disabledMeanwhile);
        QVERIFY(w.isEnabled());
        QCOMPARE(lv->rowCount(), 2);
        QCOMPARE(lv->item(1, 3)->text(), QStringLiteral("Новая работа"));
        // The list was refilled, yet the current row still points to the work that was opened.
        QCOMPARE(w.rowFiles().value(lv->currentRow()), folder + "LumoDataFile(1).ldx");
    }

    void folderWindowTellsOfAVanishedWork()
    {
        const QString folder = path("gone") + QLatin1Char('/');
        // The comma operator creates the folder first and then yields the file path, so the folder
        // exists before the work is written.
        writeWorkFile((QDir().mkpath(folder), folder + "LumoDataFile(1).ldx"), sampleWork());
        TfrmViewCD w(m_services, folder, QStringLiteral("/opt/viewer"));
        w.FormActivate();
        w.list()->selectRow(0);
        // Removed after the list was filled, so the selected row names a file that no longer
        // exists.
        QFile::remove(folder + "LumoDataFile(1).ldx");
        w.lvDblClick();
        QVERIFY(m_launcher.calls.isEmpty());
        QCOMPARE(m_prompter.texts("information").size(), 1);
        // The stale row goes away as well, so the list was read again after the message.
        QCOMPARE(w.list()->rowCount(), 0);
    }

    void schoolAndDistrictWindows()
    {
        writeFile(path("info.ldx"), sheetFile("s", schoolData()));
        TfrmViewSchool school;
        school.LoadFile(path("info.ldx"));
        QCOMPARE(school.windowTitle(), QStringLiteral("Люмо - Просмотр учебного заведения"));
        QCOMPARE(school.fieldText("edt_name"), QStringLiteral("МОУ лицей №31"));
        QCOMPARE(school.fieldText("edt_city"), QStringLiteral("Челябинск"));
        QCOMPARE(school.fieldText("edt_director"), QStringLiteral("Кузнецова Ольга Викторовна"));
        QVERIFY(school.findChild<QLineEdit *>("edt_fax")->isReadOnly());

        // The first nine entries end with the home phone "(351)777-88-99", just before the
        // director's name.
        writeFile(path("district.ldx"), sheetFile("d", schoolData().mid(0, 9)));
        TfrmViewDistrict district;
        district.LoadFile(path("district.ldx"));
        QCOMPARE(district.windowTitle(), QStringLiteral("Люмо - Просмотр районного отделения"));
        QCOMPARE(district.fieldText("edt_coordinator"), QStringLiteral("Петров Сергей Иванович"));
        QCOMPARE(district.fieldText("edt_homephone"), QStringLiteral("(351)777-88-99"));
        // A district has no director, so the field is absent altogether, not merely empty.
        QVERIFY(!district.findChild<QLineEdit *>("edt_director"));
    }
};

// Supplies main() with the application object that widgets need. The moc file included after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestViewWindows)
#include "tst_viewwindows.moc"
