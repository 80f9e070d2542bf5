/*
 * Sends a small three-work database, or a list of its works, to a folder, a drive or a disc image
 * and compares what arrives with the source files. Before each test, init() rebuilds the database
 * on disk and resets the fakes. Most tests then call dialog(), which creates the Services, and
 * after it sender(), which scripts the dialog's answer and attaches the fake dialog runner to
 * those same Services. Results are read back from the file tree, and messages from the calls the
 * fake prompter recorded. The search window test builds its Services itself, because the export
 * starts from a button there.
 */
#include "browse/databasesender.h"
#include "browse/tfrmsearch.h"
#include "config/carrier.h"
#include "config/config.h"
#include "destinationfixtures.h"
#include "fakes.h"
#include "platform/services.h"
#include "platform/xorrisoburner.h"
#include "store/database.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::test;

class TestSending : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;
    FakeDialogRunner m_dialogs;
    FakeRemovableDrives m_drives;
    FakeCdBurner m_fakeBurner;
    // Null until a test fills it. As a member it outlives the dialogs and windows made from it,
    // which are locals of the tests.
    std::unique_ptr<Services> m_services;
    // Ends with a slash, so group paths are made by plain concatenation: m_base +
    // "2/LumoDataFile(1).ldx".
    QString m_base;

    QString tmp(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Has to run before sender(), which dereferences m_services. Only a pointer to a given burner
    // is kept, so the disc tests declare the burner before the dialog and it is destroyed after
    // it.
    std::unique_ptr<TfrmChoosePath> dialog(CdBurner *burner = nullptr)
    {
        m_services = std::make_unique<Services>(Services{m_prompter, m_launcher});
        m_services->removableDrives = &m_drives;
        m_services->cdBurner = burner ? burner : &m_fakeBurner;
        return std::make_unique<TfrmChoosePath>(*m_services);
    }

    DatabaseSender sender(TfrmChoosePath &d, DialogAnswer answer)
    {
        // The answer is set anew on each call, which lets one dialog serve several sends with a
        // fresh answer each time.
        m_dialogs.answer = answering(std::move(answer));
        m_services->dialogs = &m_dialogs;
        return DatabaseSender(d, *m_services);
    }

    // The order mixes the groups on purpose, and two works share a file name. Exported in row
    // order, Beta becomes LumoDataFile(1), Alpha (2) and Gamma (3), so an export that sorted its
    // input or kept the source names would be noticed.
    QStringList works() const
    {
        return {m_base + QStringLiteral("2/LumoDataFile(1).ldx"), m_base + QStringLiteral("1/LumoDataFile(1).ldx"),
                m_base + QStringLiteral("2/LumoDataFile(2).ldx")};
    }

    static QStringList exportFiles()
    {
        return withPages({QStringLiteral("Autorun.inf"), QStringLiteral("LumoDataFile(1).ldx"), QStringLiteral("LumoDataFile(2).ldx"),
                          QStringLiteral("LumoDataFile(3).ldx"), QStringLiteral("Viewer.exe")});
    }

    // Gives the work a stored document whose name has no dot, as the browser pages
    // extract it into documents/N/.
    static void withDocument(const QString &work)
    {
        QByteArray bytes = readFile(work);
        // The replaced text is the end of the work, so the files block lands between its data and
        // its closing tag. The hex digits 414243 are the bytes "ABC" that the disc tests look for.
        // If the pattern is not found, the work is written back unchanged and those tests miss
        // their document.
        bytes.replace("[/data]\r\n[/w]\r\n", "[/data]\r\n[files]\r\n[f1]\r\n[name]\r\nnote\r\n[/name]\r\n[data]\r\n"
                                          "414243\r\n[/data]\r\n[/f1]\r\n[/files]\r\n[/w]\r\n");
        writeFile(work, bytes);
    }

    // A sent database or an export carries its pages for a browser as well.
    static QStringList withPages(QStringList files)
    {
        files << QStringLiteral("index.html") << QStringLiteral("works.js");
        // List comparison depends on order, so the added names are sorted in. Capitals sort before
        // small letters, which puts index.html after Viewer.exe.
        files.sort();
        return files;
    }

    // The export holds the listed works in row order, the viewer and the autorun file.
    void verifyExport(const QString &folder)
    {
        // The whole tree is compared, so an extra or left-over file fails as surely as a missing
        // one. A failed QCOMPARE returns from this helper only: the failure is recorded and the
        // calling test runs on.
        QCOMPARE(treeOf(folder), exportFiles());
        QCOMPARE(readFile(folder + QStringLiteral("/Autorun.inf")), QByteArray("[open]\r\nopen=viewer.exe\r\nicon=viewer.exe\r\n"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(readFile(folder + QStringLiteral("/LumoDataFile(%1).ldx").arg(i + 1)), readFile(works()[i]));
        // The exported viewer must carry the current configuration in its trailer. A viewer
        // without one compares as an empty array instead of dereferencing an empty optional.
        QCOMPARE(readConfigTrailerOfFile(folder + QStringLiteral("/Viewer.exe")).value_or(QByteArray()), currentConfigBytes());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Relative paths used during the tests now resolve inside the temporary directory and
        // vanish with it.
        QDir::setCurrent(m_dir.path());
        m_base = tmp(QStringLiteral("base/"));
    }

    void init()
    {
        // The answer set by the search window test captures locals of that test by reference, so
        // it must not survive into the next one.
        m_dialogs.answer = {};
        // Some tests add a document to a work or empty the base, so the files are built from
        // nothing each time rather than overwritten.
        QDir(m_base).removeRecursively();
        writeFile(m_base + QStringLiteral("info.ldx"), "[level]\r\ns\r\n[/level]\r\n");
        writeFile(m_base + QStringLiteral("comments.ldx"), "[c]\r\n[/c]\r\n");
        writeFile(m_base + QStringLiteral("1/LumoDataFile(1).ldx"), workBytes("1", "Alpha"));
        writeFile(m_base + QStringLiteral("2/LumoDataFile(1).ldx"), workBytes("2", "Beta"));
        writeFile(m_base + QStringLiteral("2/LumoDataFile(2).ldx"), workBytes("2", "Gamma"));
        m_prompter.calls.clear();
        // A message never comes up under the wait cursor of a copy.
        m_prompter.onCall = [](const FakePrompter::Call &c) {
            // QVERIFY2 returns from the lambda only: the failure is recorded while the code that
            // showed the message continues.
            QVERIFY2(!QApplication::overrideCursor(), qPrintable(c.text));
        };
        m_drives.drives.clear();
        // Assigning a fresh value undoes a startResult of false from an earlier test, and the
        // object's address stays the same for Services that point to it.
        m_fakeBurner = FakeCdBurner();
    }

    void sendingMakesANewFolderEachTime()
    {
        QDir().mkpath(tmp(QStringLiteral("stick")));
        // The drive is an ordinary folder. init() empties the list, so pickDrive(0) needs this
        // entry.
        m_drives.drives = {{tmp(QStringLiteral("stick/")), QStringLiteral("STICK")}};
        auto d = dialog();
        const QStringList base = treeOf(m_base);
        // The same base goes to the same drive three times through one dialog. Each send must
        // leave the earlier copies alone and take the next free name.
        for (const char *name : {"LumoBase", "LumoBase(1)", "LumoBase(2)"}) {
            sender(*d, pickDrive(0)).sendBase(m_base);
            QCOMPARE(treeOf(tmp(QStringLiteral("stick/")) + QString::fromLatin1(name)), withPages(base));
        }
        QCOMPARE(readFile(tmp(QStringLiteral("stick/LumoBase(2)/2/LumoDataFile(2).ldx"))), workBytes("2", "Gamma"));
        QVERIFY(m_prompter.calls.isEmpty());
    }

    void destinationName_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QStringList() << QStringList() << QStringLiteral("LumoBase");
        // The lowest free number wins, not the one after the highest: with LumoBase and
        // LumoBase(2) taken, the result is LumoBase(1).
        QTest::newRow("gap") << QStringList{QStringLiteral("LumoBase"), QStringLiteral("LumoBase(2)")} << QStringList()
                             << QStringLiteral("LumoBase(1)");
        // A plain file blocks a name just as a folder does, and it must survive the send.
        QTest::newRow("a file in the way") << QStringList() << QStringList{QStringLiteral("LumoBase")}
                                           << QStringLiteral("LumoBase(1)");
    }
    void destinationName()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        // Each row gets a folder of its own, such as dest-gap/, so that folders made by one row
        // don't change the free name in another.
        const QString dest = tmp(QStringLiteral("dest-%1/").arg(QLatin1String(QTest::currentDataTag())));
        QDir().mkpath(dest);
        for (const QString &f : folders)
            QDir().mkpath(dest + f);
        for (const QString &f : files)
            writeFile(dest + f, "keep me");
        // Asked before sending, because the send itself creates the folder and the next free name
        // would then be different.
        QCOMPARE(DatabaseSender::LumoBaseName(dest), name);
        auto d = dialog();
        sender(*d, pickFolder(dest)).sendBase(m_base);
        QCOMPARE(treeOf(dest + name), withPages(treeOf(m_base)));
        for (const QString &f : files)
            QCOMPARE(readFile(dest + f), QByteArray("keep me"));
    }

    void emptyDatabaseIsReported()
    {
        QDir(m_base).removeRecursively();
        // The base folder is put back without content, so the case tested is an empty source
        // rather than a missing one.
        QDir().mkpath(m_base);
        QDir().mkpath(tmp(QStringLiteral("empty-dest")));
        auto d = dialog();
        sender(*d, pickFolder(tmp(QStringLiteral("empty-dest")))).sendBase(m_base);
        QCOMPARE(m_prompter.texts(QStringLiteral("error")), QStringList{QStringLiteral("Произошла ошибка при копировании базы")});
    }

    void sendingToDiscKeepsTheGroupFolders()
    {
        const QString iso = tmp(QStringLiteral("base.iso"));
        // The stdio: prefix makes xorriso write to an image file instead of a real drive. When the
        // program is not found its path is empty, and the test is skipped.
        XorrisoBurner burner(QStringLiteral("stdio:") + iso, QStandardPaths::findExecutable(QStringLiteral("xorriso")));
        if (burner.BurnerDrive().isEmpty())
            QSKIP("xorriso is not installed");
        withDocument(m_base + QStringLiteral("2/LumoDataFile(2).ldx"));
        auto d = dialog(&burner);
        sender(*d, pickCd()).sendBase(m_base);
        QCOMPARE(m_prompter.texts(QStringLiteral("error")), QStringList());
        const QString out = tmp(QStringLiteral("base-disc"));
        QVERIFY(extractImage(iso, out));
        // Gamma is the third work when the groups are taken in order (Alpha, Beta, Gamma), hence
        // documents/3. withPages() sorts the list, so the document's name may be appended at the
        // end.
        QCOMPARE(treeOf(out + QStringLiteral("/LumoBase")), withPages(treeOf(m_base) << QStringLiteral("documents/3/note")));
        QCOMPARE(readFile(out + QStringLiteral("/LumoBase/documents/3/note")), QByteArray("ABC"));
        QCOMPARE(readFile(out + QStringLiteral("/LumoBase/1/LumoDataFile(1).ldx")), workBytes("1", "Alpha"));
    }

    void exportToFolderIsFlat()
    {
        QDir().mkpath(tmp(QStringLiteral("export")));
        auto d = dialog();
        sender(*d, pickFolder(tmp(QStringLiteral("export")))).exportWorks(works());
        // The export is first put together in the staging folder and then copied to the chosen
        // one. Both must hold the full set, so the staging copy is still there after a successful
        // export.
        verifyExport(DatabaseSender::stagingFolder());
        verifyExport(tmp(QStringLiteral("export/LumoBase")));
        QVERIFY(m_prompter.calls.isEmpty());
    }

    void cancelledExportLeavesTheStagingFolderForTheNext()
    {
        // The stray file sits in a subfolder, so the next export has to clear the staging folder
        // as a whole tree and not just overwrite the files it writes.
        writeFile(DatabaseSender::stagingFolder() + QStringLiteral("old/stray.ldx"), "left over");
        auto d = dialog();
        sender(*d, cancel()).exportWorks(works());
        verifyExport(DatabaseSender::stagingFolder());
    }

    void workThatCannotBeCopiedIsReported()
    {
        QDir().mkpath(tmp(QStringLiteral("partial")));
        auto d = dialog();
        // The missing file stands in the middle to show the numbering: Beta becomes 1, the missing
        // work takes no number, and Alpha becomes 2. One message is shown and the other works
        // still arrive.
        sender(*d, pickFolder(tmp(QStringLiteral("partial")))).exportWorks({works()[0], tmp(QStringLiteral("gone.ldx")), works()[1]});
        QCOMPARE(m_prompter.texts(QStringLiteral("error")), QStringList{QStringLiteral("Невозможно записать файл")});
        QCOMPARE(readFile(tmp(QStringLiteral("partial/LumoBase/LumoDataFile(1).ldx"))), readFile(works()[0]));
        QCOMPARE(readFile(tmp(QStringLiteral("partial/LumoBase/LumoDataFile(2).ldx"))), readFile(works()[1]));
        QVERIFY(!QFileInfo::exists(tmp(QStringLiteral("partial/LumoBase/LumoDataFile(3).ldx"))));
    }

    void plantedStagingLinkIsRemovedNotFollowed()
    {
        const QString elsewhere = tmp(QStringLiteral("elsewhere/"));
        writeFile(elsewhere + QStringLiteral("mine.txt"), "keep me");
        // stagingFolder() ends with a separator. Without it the path names the link itself, not
        // the folder the link leads to.
        const QString staging = DatabaseSender::stagingFolder().chopped(1);
        // Earlier tests may have left a real staging folder, and QFile::link fails when the name
        // is already taken.
        DeleteFolderTree(staging, true);
        QVERIFY(QFile::link(elsewhere.chopped(1), staging));
        QDir().mkpath(tmp(QStringLiteral("through-link")));
        auto d = dialog();
        sender(*d, pickFolder(tmp(QStringLiteral("through-link")))).exportWorks(works());
        QCOMPARE(readFile(elsewhere + QStringLiteral("mine.txt")), QByteArray("keep me"));
        // Nothing may be deleted from or written to the folder behind the link.
        QCOMPARE(treeOf(elsewhere), QStringList{QStringLiteral("mine.txt")});
        QVERIFY(!QFileInfo(staging).isSymLink());
        verifyExport(tmp(QStringLiteral("through-link/LumoBase")));
    }

    void exportToDiscImage()
    {
        const QString iso = tmp(QStringLiteral("export.iso"));
        XorrisoBurner burner(QStringLiteral("stdio:") + iso, QStandardPaths::findExecutable(QStringLiteral("xorriso")));
        if (burner.BurnerDrive().isEmpty())
            QSKIP("xorriso is not installed");
        withDocument(works()[1]);
        auto d = dialog(&burner);
        sender(*d, pickCd()).exportWorks(works());
        QCOMPARE(m_prompter.texts(QStringLiteral("error")), QStringList());
        const QString out = tmp(QStringLiteral("export-disc"));
        QVERIFY(extractImage(iso, out));
        // The document of the second listed work, in the folder of its place in the list.
        QStringList files = exportFiles() << QStringLiteral("documents/2/note");
        files.sort();
        // The exported files lie at the root of the disc, whereas a sent database sits in a
        // LumoBase folder there.
        QCOMPARE(treeOf(out), files);
        QCOMPARE(readFile(out + QStringLiteral("/documents/2/note")), QByteArray("ABC"));
    }

    void discNotStartedIsReported()
    {
        m_fakeBurner.startResult = false;
        auto d = dialog();
        sender(*d, pickCd()).exportWorks(works());
        // The message has a fixed first line and, after an empty line, the reason for the refusal.
        QCOMPARE(m_prompter.texts(QStringLiteral("error")),
                 QStringList{QStringLiteral("Ошибка при записи диска\n\nотказ привода")});
    }

    void searchWindowExportsItsRows()
    {
        m_services = std::make_unique<Services>(Services{m_prompter, m_launcher});
        m_services->removableDrives = &m_drives;
        TfrmSearch w(*m_services);
        w.setFolders(tmp(QString()), m_base);
        QDir().mkpath(tmp(QStringLiteral("fromSearch")));
        auto answer = answering(pickFolder(tmp(QStringLiteral("fromSearch"))));
        // Only the path dialog gets the scripted answer; any other dialog the window opens is
        // rejected, so the test can't hang on it.
        m_dialogs.answer = [&](QDialog &dlg) { return qobject_cast<TfrmChoosePath *>(&dlg) ? answer(dlg) : int(QDialog::Rejected); };
        m_services->dialogs = &m_dialogs;
        w.show();
        child<QLineEdit>(&w, "edt_search")->setText(QStringLiteral("Ivanov"));
        w.btn_searchClick();
        QCOMPARE(w.rowFiles().size(), 3);
        child<QPushButton>(&w, "btn_export")->click();
        const QString out = tmp(QStringLiteral("fromSearch/LumoBase/"));
        QCOMPARE(treeOf(out), exportFiles());
        // Compared with the window's own rows rather than works(), because the search decides the
        // order of its results.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(readFile(out + QStringLiteral("LumoDataFile(%1).ldx").arg(i + 1)), readFile(w.rowFiles()[i]));
        w.close();
    }
};

QTEST_MAIN(TestSending)
#include "tst_sending.moc"
