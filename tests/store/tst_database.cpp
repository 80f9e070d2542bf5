/*
 * Exercises the file side of the store on real folders: the private temporary folder, the
 * numbering of work files, listing, copying and deleting trees, and the check whether a work is
 * already stored. One temporary folder, m_tmp, lives through the whole run and is not cleared
 * between tests, so they take differently named subfolders from dir() to stay apart. The tests
 * count on writeFile to make missing parent folders. Folder paths end in a separator, both in the
 * helper and in what the listing functions are expected to return.
 */
#include "../browse/workfixture.h"
#include "store/database.h"
#include "store/tempfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumo;
using namespace lumo::test;

class TestDatabase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Only builds the path; the folder need not exist. The trailing separator lets callers append
    // a file name directly.
    QString dir(const QString &name) const { return m_tmp.path() + QLatin1Char('/') + name + QLatin1Char('/'); }

private slots:
    // Fixed names in the shared temporary folder must not be taken over by a link or a
    // folder that another user left there.
    void tempFolderIsPrivate_data()
    {
        QTest::addColumn<QString>("planted"); // what stands at the first name
        QTest::newRow("nothing") << QString();
        QTest::newRow("a link to a folder") << QStringLiteral("link");
        QTest::newRow("a file") << QStringLiteral("file");
        QTest::newRow("a folder open to others") << QStringLiteral("open folder");
    }
    void tempFolderIsPrivate()
    {
        QFETCH(QString, planted);
        QTemporaryDir system;
        const QByteArray oldTmp = qgetenv("TMPDIR");
        // The row with nothing planted expects the folder below this path, so TempFolder has to
        // follow TMPDIR. Each row has a fresh folder that is deleted when the row ends, so a path
        // remembered from an earlier row would fail the lstat below.
        qputenv("TMPDIR", QFile::encodeName(system.path()));
        // The first name tried carries the effective user id, such as lumo-1000, so different
        // users do not compete for one name.
        const QString first = system.path() + QStringLiteral("/lumo-%1").arg(::geteuid());
        const QString victim = system.path() + QStringLiteral("/victim");
        QVERIFY(QDir().mkdir(victim));
        if (planted == QLatin1String("link"))
            QVERIFY(QFile::link(victim, first));
        else if (planted == QLatin1String("file"))
            writeFile(first, "x");
        else if (planted == QLatin1String("open folder"))
            QVERIFY(QDir().mkdir(first) && ::chmod(QFile::encodeName(first).constData(), 0777) == 0);

        const QString folder = TempFolder();
        const QString workFile = TempWorkFile();
        qputenv("TMPDIR", oldTmp);
        QVERIFY(folder.endsWith(QLatin1Char('/')));
        // The first name may be used only if nothing stood there. Otherwise another name must be
        // picked, even for the open folder, which a chmod could have closed.
        QCOMPARE(folder == first + QLatin1Char('/'), planted.isEmpty());
        struct stat st;
        // lstat looks at the entry itself, so a link to a folder does not pass for a folder.
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        // The mask drops the file type bits; what remains must give access to the owner alone.
        QCOMPARE(int(st.st_mode & 0777), 0700);
        // The second call has to arrive at the same folder as the first, also when the first name
        // was taken.
        QCOMPARE(workFile, folder + QStringLiteral("LumoDataFile.ldx"));
        // Nothing may have been written through the planted link.
        QVERIFY(QDir(victim).isEmpty());
    }

    void nextFreeWorkName_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("expected");
        // The lone dash marks a folder that is not created at all; numbering starts at 1 there as
        // in an empty one.
        QTest::newRow("missing folder") << QStringList{QStringLiteral("-")} << 1;
        QTest::newRow("empty folder") << QStringList{} << 1;
        // With 1 and 3 taken the lowest free number is 2, not 4.
        QTest::newRow("gap reused") << QStringList{QStringLiteral("LumoDataFile(1).ldx"), QStringLiteral("LumoDataFile(3).ldx")} << 2;
        QTest::newRow("after the last") << QStringList{QStringLiteral("LumoDataFile(1).ldx"), QStringLiteral("LumoDataFile(2).ldx")} << 3;
        QTest::newRow("other names do not count") << QStringList{QStringLiteral("LumoDataFile.ldx"), QStringLiteral("x.ldx")} << 1;
    }
    void nextFreeWorkName()
    {
        QFETCH(QStringList, existing);
        QFETCH(int, expected);
        // The row name doubles as the folder name, so the rows do not see each other's files.
        const QString folder = dir(QString::fromLatin1(QTest::currentDataTag()));
        if (existing != QStringList{QStringLiteral("-")}) {
            QDir().mkpath(folder);
            for (const QString &n : existing)
                writeFile(folder + n, "x");
        }
        // Without the trailing separator as well.
        QString bare = folder;
        bare.chop(1);
        QCOMPARE(NextFreeWorkName(bare), folder + QStringLiteral("LumoDataFile(%1).ldx").arg(expected));
    }

    void groupOfWork_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("expected"); // 0: none
        WorkSpec w;
        QTest::newRow("2") << workBytes(w) << 2;
        w.group = "12";
        QTest::newRow("12") << workBytes(w) << 12;
        // Only plain digits above zero make a group. A lenient number parser could read " 2", "+2"
        // or "2.0" as 2, and these must be refused.
        for (const char *bad : {"abc", "0", " 2", "+2", "2.0", "-1", ""}) {
            w.group = bad;
            QTest::newRow(qPrintable(QStringLiteral("bad '%1'").arg(QLatin1String(bad)))) << workBytes(w) << 0;
        }
        // Starting from a new WorkSpec drops the empty group left by the loop, so the missing tag
        // is the only difference from a good work.
        w = WorkSpec();
        w.withGroup = false;
        QTest::newRow("no group tag") << workBytes(w) << 0;
        QTest::newRow("not a work") << schoolBytes() << 0;
    }
    void groupOfWork()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, expected);
        const QString path = dir(QStringLiteral("group")) + QStringLiteral("w.ldx");
        writeFile(path, bytes);
        const std::optional<int> g = GroupOfWork(path);
        // No group becomes 0 here, the number the rows use for it.
        QCOMPARE(g.value_or(0), expected);
    }

    void listingsInNameOrderIgnoringCase()
    {
        const QString f = dir(QStringLiteral("listing"));
        for (const char *n : {"b", "A", "c", ".hidden"})
            QDir().mkpath(f + QLatin1String(n));
        for (const char *n : {"b.ldx", "A.LDX", "c.ldx", ".h.ldx", "d.txt"})
            writeFile(f + QLatin1String(n), "x");
        // The dot folder is left out, whereas the dot file in the next check is listed.
        QCOMPARE(ListSubfolders(f), (QStringList{f + "A/", f + "b/", f + "c/"}));
        // Without a pattern only .ldx names come back, in either letter case, so A.LDX is among
        // them and d.txt is not.
        QCOMPARE(ListFiles(f), (QStringList{f + ".h.ldx", f + "A.LDX", f + "b.ldx", f + "c.ldx"}));
        QCOMPARE(ListFiles(f, QStringLiteral("*.*")),
                 (QStringList{f + ".h.ldx", f + "A.LDX", f + "b.ldx", f + "c.ldx", f + "d.txt"}));
        QVERIFY(ListFiles(dir(QStringLiteral("missing"))).isEmpty());
    }

    void findFilesKeepsSubfoldersInPlace()
    {
        const QString f = dir(QStringLiteral("find"));
        writeFile(f + "a.ldx", "x");
        writeFile(f + "B/x.LDX", "x");
        writeFile(f + "B/deep/y.ldx", "x");
        writeFile(f + "B/note.txt", "x");
        writeFile(f + "c.ldx", "x");
        // A folder takes its place among the files by its own name and is expanded there, with
        // case ignored: B stands between a.ldx and c.ldx, although its byte 0x42 is below that of
        // a (0x61). Inside B, deep comes before x.LDX.
        QCOMPARE(FindFiles(f, QStringLiteral("*.ldx"), true),
                 (QStringList{f + "a.ldx", f + "B/deep/y.ldx", f + "B/x.LDX", f + "c.ldx"}));
        QCOMPARE(FindFiles(f, QStringLiteral("*.ldx"), false), (QStringList{f + "a.ldx", f + "c.ldx"}));
    }

    void copyWorkFileReplacesAndReportsFailure()
    {
        const QString f = dir(QStringLiteral("copy"));
        writeFile(f + "src.ldx", "new\r\n");
        writeFile(f + "dst.ldx", "old\r\n");
        QVERIFY(CopyWorkFile(f + "src.ldx", f + "dst.ldx"));
        QCOMPARE(readFile(f + "dst.ldx"), QByteArray("new\r\n"));
        QVERIFY(!CopyWorkFile(f + "src.ldx", f + "no/such/folder/dst.ldx"));
        // A missing source must not cost the target its content: dst.ldx still has to hold what
        // the first copy put there.
        QVERIFY(!CopyWorkFile(f + "missing.ldx", f + "dst.ldx"));
        QCOMPARE(readFile(f + "dst.ldx"), QByteArray("new\r\n"));
    }

    void copyFolderTreeRecreatesNesting()
    {
        const QString src = dir(QStringLiteral("tree-src"));
        const QString dst = dir(QStringLiteral("tree-dst/a/b"));
        writeFile(src + "1.ldx", "one");
        writeFile(src + "2/LumoDataFile(1).ldx", "two");
        writeFile(src + "2/deeper/.hidden", "three");
        // No file brings this folder along, so the copy has to create it for its own sake.
        QDir().mkpath(src + "empty");
        QVERIFY(CopyFolderTree(src, dst, false, true));
        QCOMPARE(readFile(dst + "1.ldx"), QByteArray("one"));
        QCOMPARE(readFile(dst + "2/LumoDataFile(1).ldx"), QByteArray("two"));
        QCOMPARE(readFile(dst + "2/deeper/.hidden"), QByteArray("three"));
        QVERIFY(QFileInfo(dst + "empty").isDir());
    }

    void copyFolderTreeKeepsRunBits()
    {
        const QString src = dir(QStringLiteral("run-src"));
        const QString dst = dir(QStringLiteral("run-dst"));
        // The literal is split because E is a hex digit: written in one piece, \x7fE would be
        // taken as a single escape.
        writeFile(src + "Viewer.exe", "\x7f" "ELF");
        writeFile(src + "1.ldx", "one");
        QFile::setPermissions(src + "Viewer.exe", QFile::permissions(src + "Viewer.exe") | QFile::ExeOwner | QFile::ExeGroup);
        QVERIFY(CopyFolderTree(src, dst, false, true));
        QVERIFY(QFileInfo(dst + "Viewer.exe").permissions() & QFile::ExeOwner);
        QVERIFY(QFileInfo(dst + "Viewer.exe").permissions() & QFile::ExeGroup);
        // Run bits come from the source file and are not handed to each copy.
        QVERIFY(!(QFileInfo(dst + "1.ldx").permissions() & QFile::ExeOwner));
    }

    void copyFolderTreeWithoutReplacing()
    {
        const QString src = dir(QStringLiteral("keep-src"));
        const QString dst = dir(QStringLiteral("keep-dst"));
        writeFile(src + "a.ldx", "new");
        writeFile(src + "b.ldx", "new");
        writeFile(dst + "a.ldx", "old");
        // The last argument decides about files already at the target. With false, a.ldx is
        // skipped, b.ldx is still copied, and the result counts as success.
        QVERIFY(CopyFolderTree(src, dst, true, false));
        QCOMPARE(readFile(dst + "a.ldx"), QByteArray("old"));
        QCOMPARE(readFile(dst + "b.ldx"), QByteArray("new"));
        QVERIFY(CopyFolderTree(src, dst, true, true));
        QCOMPARE(readFile(dst + "a.ldx"), QByteArray("new"));
    }

    void copyFolderTreeFailures()
    {
        QDir().mkpath(dir(QStringLiteral("empty-src")));
        // An empty source is reported as a failure just like a missing one, though no file
        // operation went wrong.
        QVERIFY(!CopyFolderTree(dir(QStringLiteral("empty-src")), dir(QStringLiteral("empty-dst")), false, true));
        QVERIFY(!CopyFolderTree(dir(QStringLiteral("no-src")), dir(QStringLiteral("no-dst")), false, true));
        // A target that cannot be made: a file stands where its folder would be.
        writeFile(dir(QStringLiteral("fail-src")) + "a", "x");
        writeFile(m_tmp.path() + "/blocker", "x");
        QVERIFY(!CopyFolderTree(dir(QStringLiteral("fail-src")), m_tmp.path() + "/blocker/t", false, true));
    }

    void copyFolderTreeIntoItself()
    {
        const QString src = dir(QStringLiteral("self"));
        writeFile(src + "a.ldx", "x");
        // The target lies inside the source. A copy that listed folders while writing would meet
        // its own output and nest copy/copy deeper and deeper.
        QVERIFY(CopyFolderTree(src, src + "copy", false, true));
        QCOMPARE(readFile(src + "copy/a.ldx"), QByteArray("x"));
        QVERIFY(!QFileInfo::exists(src + "copy/copy"));
    }

    void deleteFolderTree()
    {
        const QString f = dir(QStringLiteral("del"));
        const QString outside = dir(QStringLiteral("outside"));
        writeFile(outside + "keep.ldx", "x");
        writeFile(f + "ro.ldx", "x");
        writeFile(f + "sub/ro.ldx", "x");
        QFile::setPermissions(f + "ro.ldx", QFile::ReadOwner);
        QFile::setPermissions(f + "sub/ro.ldx", QFile::ReadOwner);
        // On Unix, removing a file needs write permission on its folder, not on the file. The
        // deletion therefore has to make sub writable before sub/ro.ldx can go.
        QFile::setPermissions(f + "sub", QFile::ReadOwner | QFile::ExeOwner);
        // The link must be removed as a link; following it would delete keep.ldx outside the tree.
        QVERIFY(QFile::link(outside, f + "link"));

        // With false the folder is emptied but stays; with true, further down, it goes as well.
        DeleteFolderTree(f, false);
        QVERIFY(QFileInfo(f).isDir());
        // entryList leaves out hidden and system entries by default, so both are asked for to
        // catch leftovers.
        QVERIFY(QDir(f).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
        QCOMPARE(readFile(outside + "keep.ldx"), QByteArray("x"));

        writeFile(f + "a", "x");
        DeleteFolderTree(f, true);
        QVERIFY(!QFileInfo::exists(f));
        DeleteFolderTree(f, true); // a missing folder: nothing happens
    }

    void isNewWork()
    {
        // The folder is named 2 after the group that a default WorkSpec carries.
        const QString g = dir(QStringLiteral("isnew/2"));
        const QString in = dir(QStringLiteral("incoming"));
        QDir().mkpath(g);
        writeWork(in + "same.ldx");
        QVERIFY(IsNewWork(in + "same.ldx", g)); // an empty group folder

        WorkSpec stored;
        stored.attachment = "other bytes";
        writeWork(g + "LumoDataFile(1).ldx", stored);
        // A stored file that is not a work must be passed over without upsetting the comparison
        // with its neighbour.
        writeFile(g + "LumoDataFile(2).ldx", schoolBytes());
        QVERIFY(!IsNewWork(in + "same.ldx", g)); // same identity, other bytes

        WorkSpec other;
        other.theme = cp("солнечные часы"); // letter case counts
        writeWork(in + "other.ldx", other);
        QVERIFY(IsNewWork(in + "other.ldx", g));

        writeFile(in + "school.ldx", schoolBytes());
        // An incoming file that is not a work is not reported as new either.
        QVERIFY(!IsNewWork(in + "school.ldx", g));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
