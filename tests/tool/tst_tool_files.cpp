/*
 * Checks how lumo-tool behaves when the file system gets in its way: a named pipe in place of a
 * file, a damaged configuration and a full disk. Every run builds its own temporary folder, starts
 * the tool in it with relative paths and then looks at the status and the error text. For the full
 * disk, the folder content is also compared before and after, since a failed command must leave
 * the base as it was.
 */
#include "fulldisk.h"
#include "testfiles.h"
#include "toolrun.h"

#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using lumo::test::FullDisk;
using lumo::test::readFile;
using lumo::test::snapshot;
using lumo::test::runTool;
using lumo::test::writeFile;

namespace {

// A small work of group 1 with the theme T. The full disk test replaces that theme to get a
// second, different work.
const QByteArray kWork = "[level]\r\nw\r\n[/level]\r\n[w]\r\n[data]\r\n[group]\r\n1\r\n[/group]\r\n[section]\r\n1.1\r\n"
                         "[/section]\r\n[theme]\r\nT\r\n[/theme]\r\n[/data]\r\n[/w]\r\n";

} // namespace

class TestToolFiles : public QObject
{
    Q_OBJECT

private slots:
    // A pipe where a file is expected fails at once with status 2 (runTool counts a hang
    // as -1).
    void pipeIsAnUnreadableFile_data()
    {
        QTest::addColumn<QString>("pipe"); // relative to the working folder
        QTest::addColumn<QStringList>("args");
        const QString work = QStringLiteral("base/1/LumoDataFile(1).ldx");
        QTest::newRow("findtag") << work << QStringList{"findtag", work, "w"};
        QTest::newRow("key") << work << QStringList{"key", work};
        QTest::newRow("render") << work << QStringList{"render", "--calls", "--template", "t.txt", work};
        QTest::newRow("render template") << "t.txt" << QStringList{"render", "--calls", "--template", "t.txt", "w.ldx"};
        QTest::newRow("nominate, comments") << "base/comments.ldx" << QStringList{"nominate", "base", "w.ldx", "1", "5", "0"};
        QTest::newRow("config.txt") << "config.txt" << QStringList{"config", "groups"};
    }
    void pipeIsAnUnreadableFile()
    {
        QFETCH(QString, pipe);
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        writeFile(dir.filePath("w.ldx"), kWork);
        writeFile(dir.filePath("t.txt"), "<theme>");
        writeFile(dir.filePath("base/1/LumoDataFile(1).ldx"), kWork);
        // mkfifo fails if the path exists, so the regular file has to go first. For rows whose
        // file was never written, the removal does nothing.
        QFile::remove(dir.filePath(pipe));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(pipe)).constData(), 0600), 0);
        // Nobody writes to the pipe, so a plain blocking open for reading would wait until runTool
        // gives up after 60 seconds.
        const lumo::test::ToolRun r = runTool(args, dir.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QFile::encodeName(QFileInfo(pipe).fileName())), r.err.constData());
    }

    void damagedConfigIsNamedOnStandardError()
    {
        QTemporaryDir dir;
        // The group list is there but empty and the symposium list is absent, so the one message
        // names both faults. The command still answers with status 0.
        writeFile(dir.filePath("config.txt"), "[groups]\r\n[/groups]\r\n");
        const lumo::test::ToolRun r = runTool({"config", "groups"}, dir.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("lumo-tool: Файл config.txt повреждён: нет списка симпозиумов; "
                                                          "нет ни одной возрастной группы.\n"));
        writeFile(dir.filePath("config.txt"), "[symposyoms]\r\n[symposyoms]\r\n[1]One\r\n[/symposyoms]\r\n[/symposyoms]\r\n"
                                              "[groups]\r\n[group1]\r\n[caption]\r\nG\r\n[/caption]\r\n[/group1]\r\n[/groups]\r\n");
        QCOMPARE(runTool({"config", "groups"}, dir.path()).err, QByteArray());
    }

    void fullDiskFailsAndChangesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nominate") << QStringList{"nominate", "base", "base/1/LumoDataFile(1).ldx", "2", "7,5", "1"};
        // The source lies one level above the working folder, outside the small disk.
        QTest::newRow("import") << QStringList{"import", "base", "../w.ldx"};
    }
    void fullDiskFailsAndChangesNothing()
    {
        QFETCH(QStringList, args);
        QTemporaryDir tmp;
        // The theme changes from T to Other so that import does not skip the file as already in
        // the database and really tries to write. The copy is needed because replace changes the
        // array in place.
        writeFile(tmp.filePath("w.ldx"), QByteArray(kWork).replace("T\r\n", "Other\r\n"));
        FullDisk disk(tmp.filePath("disk"));
        const QString dir = tmp.filePath("disk");
        writeFile(dir + "/base/1/LumoDataFile(1).ldx", kWork);
        writeFile(dir + "/base/comments.ldx", "00000000000000000000000000000000=1;1;0\r\n");
        // Taken before the disk is filled. The ballast file is left out here and below, so only
        // the files of the base are compared.
        const QMap<QString, QByteArray> before = snapshot(dir, disk.ballastPath());
        disk.fill();
        const lumo::test::ToolRun r = runTool(args, dir);
        // Comes before the checks, because a failing QCOMPARE returns from the function at once.
        disk.release();
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.isEmpty());
        // Compares paths and bytes, so a leftover temporary file fails the test just as a
        // shortened or changed one does.
        QCOMPARE(snapshot(dir, disk.ballastPath()), before);
    }
};

QTEST_GUILESS_MAIN(TestToolFiles)
#include "tst_tool_files.moc"
