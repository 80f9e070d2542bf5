/*
 * Checks how modules, program images that carry a configuration in a trailer, are written, and how
 * modules and help pages are opened. WriteModule() takes a local program from the working
 * directory or else the built-in image and attaches the current configuration; the tests read the
 * result back with the trailer functions and also start it as a process. RunModule() and
 * OpenHelp() get fake launchers and prompters whose recorded calls are compared. One temporary
 * folder is the working directory for the whole run, so a bare name and path(name) mean the same
 * file, and files left there would change what the next test sees.
 */
#include "config/builtin.h"
#include "config/carrier.h"
#include "config/config.h"
#include "modules/modules.h"
#include "config/run.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "fakes.h"
#include "store/tempfolder.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

// A structure with groups 1, 2 and 4 only: a module that carries it offers groups 1 and 2.
const char kNoGroup3[] =
    "[symposyoms]\r\n[symposyoms]\r\n[1]One\r\n[/symposyoms]\r\n[/symposyoms]\r\n"
    "[groups]\r\n"
    "[group1]\r\n[caption]\r\n\xCF\xE5\xF0\xE2\xE0\xFF\r\n[/caption]\r\n[description]\r\nD1\r\n[/description]\r\n[/group1]\r\n"
    "[group2]\r\n[caption]\r\nG2\r\n[/caption]\r\n[description]\r\nD2\r\n[/description]\r\n[/group2]\r\n"
    "[group4]\r\n[caption]\r\nG4\r\n[/caption]\r\n[description]\r\nD4\r\n[/description]\r\n[/group4]\r\n"
    "[/groups]\r\n";

// An existing file is truncated first. Empty bytes count as success, since 0 bytes written equals
// the size 0; the empty config.txt test needs that.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Configuration lines are CP1251 bytes, while a module prints UTF-8; decoding both to QString
// makes them comparable.
QStringList utf8Entries(const Lines &entries)
{
    QStringList out;
    for (const QByteArray &e : entries)
        out << cp1251::toUnicode(e);
    return out;
}

// What a written module reports about the configuration it carries.
QStringList groupsPrintedBy(const QString &program)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the module start on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, {QStringLiteral("--print-config-groups")});
    // A failed start, a timeout after 30 seconds, a crash and a non-zero exit end up here. The
    // error output is returned as the single entry, so the caller's comparison fails and shows the
    // reason. After kill() the second wait lets the process end before QProcess is destroyed.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return {QStringLiteral("<module failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()))};
    }
    // Empty parts are dropped, so "A\nB\n" gives two entries and not three.
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestModules : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The working directory and TMPDIR belong to the whole process; both are saved before the
    // first change and put back in cleanupTestCase().
    QString m_oldCurrent;
    QByteArray m_oldTmp;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Reads the trailer both from the bytes in memory and straight from the file, as the two
    // readers must agree. An empty expectedConfig still asks for a trailer: an optional holding an
    // empty array differs from an empty optional, which stands for a plain program.
    void checkModule(const QString &file, const QByteArray &expectedConfig)
    {
        const QByteArray bytes = test::readFile(file);
        // The literal is split because E is a hex digit: written in one piece, the escape would
        // run on as \x7fE.
        QVERIFY(bytes.startsWith("\x7f" "ELF"));
        QCOMPARE(readConfigTrailer(bytes), std::optional<QByteArray>(expectedConfig));
        QCOMPARE(readConfigTrailerOfFile(file), std::optional<QByteArray>(expectedConfig));
        // Exactly one trailer: without it the image is a plain program.
        QVERIFY(!readConfigTrailer(stripConfigTrailer(bytes)).has_value());
        // The written file has to be startable by owner, group and others alike, so the three
        // execute bits are tested one by one.
        const QFileDevice::Permissions perms = QFile::permissions(file);
        QVERIFY(perms & QFileDevice::ExeOwner);
        QVERIFY(perms & QFileDevice::ExeGroup);
        QVERIFY(perms & QFileDevice::ExeOther);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // Help copies go to a temporary folder of this test only.
        QVERIFY(QDir().mkdir(QStringLiteral("tmp")));
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toLocal8Bit());
        // Confirms that Qt picks up the changed TMPDIR before the help tests rely on it.
        QCOMPARE(QDir::tempPath(), path(QStringLiteral("tmp")));
    }

    void cleanupTestCase()
    {
        QDir::setCurrent(m_oldCurrent);
        qputenv("TMPDIR", m_oldTmp);
    }

    // Runs after each data row as well as after plain tests. A leftover config.txt or pupil.exe
    // would become the source of the next written module. Removing a file that is not there merely
    // returns false, so the list can name files that a test never made.
    void cleanup()
    {
        for (const char *name : {"config.txt", "pupil.exe", "viewer.exe", "HelpSchool.html", "out.exe", "Signup.exe"})
            QFile::remove(QString::fromLatin1(name));
    }

    void builtinImageWithCurrentConfig_data()
    {
        // The kind travels as int, which needs no metatype for ModuleKind; the test casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withConfigTxt");
        QTest::newRow("entry, built-in config") << int(ModuleKind::Entry) << false;
        QTest::newRow("entry, config.txt") << int(ModuleKind::Entry) << true;
        QTest::newRow("viewer, built-in config") << int(ModuleKind::Viewer) << false;
        QTest::newRow("viewer, config.txt") << int(ModuleKind::Viewer) << true;
    }

    void builtinImageWithCurrentConfig()
    {
        QFETCH(int, kind);
        QFETCH(bool, withConfigTxt);
        if (withConfigTxt)
            QVERIFY(writeAll(kConfigFileName, kNoGroup3));
        const QByteArray expected = withConfigTxt ? QByteArray(kNoGroup3) : builtinConfigBytes();
        QCOMPARE(currentConfigBytes(), expected);
        QVERIFY(WriteModule(ModuleKind(kind), path(QStringLiteral("out.exe"))));
        checkModule(path(QStringLiteral("out.exe")), expected);
        // Taking the trailer off must give back the built-in image byte for byte, so writing
        // changes nothing else in it.
        QCOMPARE(stripConfigTrailer(test::readFile(path(QStringLiteral("out.exe")))), builtinModuleImage(ModuleKind(kind)));
    }

    void emptyConfigTxtIsCarriedAsItIs()
    {
        // A config.txt that exists but is empty still wins over the built-in configuration.
        QVERIFY(writeAll(kConfigFileName, QByteArray()));
        QVERIFY(WriteModule(ModuleKind::Entry, path(QStringLiteral("out.exe"))));
        checkModule(path(QStringLiteral("out.exe")), QByteArray());
    }

    void overwritesAnExistingTarget()
    {
        // 5 << 20 is 5242880 bytes of old content. Where the old file is longer than the module, a
        // write without truncation would leave a tail of z behind the trailer.
        QVERIFY(writeAll(path(QStringLiteral("out.exe")), QByteArray(5 << 20, 'z')));
        QVERIFY(WriteModule(ModuleKind::Viewer, path(QStringLiteral("out.exe"))));
        checkModule(path(QStringLiteral("out.exe")), builtinConfigBytes());
    }

    void localModuleReplacesOldTrailer()
    {
        const QByteArray program = test::readFile(QStringLiteral(LUMO_BIN_DIR "/pupil"));
        QVERIFY(program.startsWith("\x7f" "ELF"));
        // A local pupil.exe that was itself written earlier, with an old configuration.
        const QByteArray local = withConfigTrailer(program, "[old]\r\nstale\r\n[/old]\r\n");
        QVERIFY(writeAll(QStringLiteral("pupil.exe"), local));
        QVERIFY(writeAll(kConfigFileName, kNoGroup3));
        QVERIFY(WriteModule(ModuleKind::Entry, path(QStringLiteral("Signup.exe"))));
        checkModule(path(QStringLiteral("Signup.exe")), kNoGroup3);
        const QByteArray written = test::readFile(path(QStringLiteral("Signup.exe")));
        // Stripping once gives the plain program, so the old trailer was replaced and the new one
        // not stacked on top of it.
        QCOMPARE(stripConfigTrailer(written), program);
        QVERIFY(!written.contains("stale"));
    }

    // A local file that does not start as an ELF program makes WriteModule() return false; it does
    // not fall back to the built-in image. The earlier target is gone afterwards, so no outdated
    // module can be mistaken for the new one.
    void localNonProgramFails()
    {
        QVERIFY(writeAll(QStringLiteral("pupil.exe"), "this is no program\r\n"));
        QVERIFY(writeAll(path(QStringLiteral("out.exe")), "earlier copy"));
        QVERIFY(!WriteModule(ModuleKind::Entry, path(QStringLiteral("out.exe"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("out.exe"))));
        // The source is left alone.
        QCOMPARE(test::readFile(QStringLiteral("pupil.exe")), QByteArray("this is no program\r\n"));
    }

    // Unlike a bad source, which gives false, a target that cannot be created is reported by an
    // IoError whose message names the file.
    void targetFolderMissing()
    {
        const QString target = path(QStringLiteral("no/such/folder/pupil.exe"));
        try {
            WriteModule(ModuleKind::Entry, target);
            // QFAIL records the failure and returns from the test; it is reached only if nothing
            // was thrown.
            QFAIL("writing into a missing folder must fail");
        } catch (const IoError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("pupil.exe")), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(target));
    }

    void writtenModuleRunsWithItsConfiguration_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("entry") << int(ModuleKind::Entry);
        QTest::newRow("viewer") << int(ModuleKind::Viewer);
    }

    void writtenModuleRunsWithItsConfiguration()
    {
        QFETCH(int, kind);
        const QString target = path(QStringLiteral("out.exe"));
        QVERIFY(writeAll(kConfigFileName, kNoGroup3));
        // Taken while config.txt is still there, because LoadConfig() reads it from the working
        // directory.
        const QStringList expected = utf8Entries(GroupChoices(*LoadConfig()));
        // A fixed size keeps the final comparison from passing on two empty lists.
        QCOMPARE(expected.size(), 3);
        QVERIFY(WriteModule(ModuleKind(kind), target));
        // What the module carries no longer depends on the working directory.
        QVERIFY(QFile::remove(kConfigFileName));
        QCOMPARE(groupsPrintedBy(target), expected);
    }

    void writtenModuleWithBuiltinConfiguration()
    {
        const QString target = path(QStringLiteral("out.exe"));
        QVERIFY(WriteModule(ModuleKind::Entry, target));
        // A config.txt that appears later does not reach the module.
        QVERIFY(writeAll(kConfigFileName, kNoGroup3));
        QCOMPARE(groupsPrintedBy(target), utf8Entries(GroupChoices(configLinesFromBytes(builtinConfigBytes()))));
        // Five entries against three for kNoGroup3 show that the two configurations can be told
        // apart by this output.
        QCOMPARE(groupsPrintedBy(target).size(), 5);
    }

    void runModuleDispatch_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::newRow("exe") << QStringLiteral("/opt/lumo/pupil.exe") << QStringLiteral("run");
        QTest::newRow("EXE") << QStringLiteral("/opt/lumo/VIEWER.EXE") << QStringLiteral("run");
        QTest::newRow("Exe") << QStringLiteral("/opt/lumo/Signup.Exe") << QStringLiteral("run");
        QTest::newRow("chm") << QStringLiteral("/tmp/HelpSchool.chm") << QStringLiteral("document");
        QTest::newRow("html") << QStringLiteral("/tmp/HelpSchool.html") << QStringLiteral("document");
        // Only the end of the file name decides: the folder ends in .exe, but readme.txt is a
        // document.
        QTest::newRow("exe in a folder name") << QStringLiteral("/opt/a.exe/readme.txt") << QStringLiteral("document");
        QTest::newRow("no extension") << QStringLiteral("/opt/lumo/pupil") << QStringLiteral("document");
    }

    void runModuleDispatch()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        test::FakeLauncher launcher;
        // The data file name has parentheses in it and must reach the program unchanged as its
        // argument.
        RunModule(launcher, file, QStringLiteral("/base/LumoDataFile(1).ldx"));
        QCOMPARE(launcher.calls.size(), 1);
        QCOMPARE(launcher.calls[0].kind, kind);
        QCOMPARE(launcher.calls[0].path, file);
        if (kind == QLatin1String("run"))
            QCOMPARE(launcher.calls[0].argument, QStringLiteral("/base/LumoDataFile(1).ldx"));
    }

    void openHelpPrefersWorkingDirectory()
    {
        QVERIFY(writeAll(QStringLiteral("HelpSchool.html"), "<html>local</html>"));
        test::FakeLauncher launcher;
        test::FakePrompter prompter;
        OpenHelp(launcher, prompter, QStringLiteral("School"));
        QCOMPARE(launcher.calls.size(), 1);
        QCOMPARE(launcher.calls[0].kind, QStringLiteral("document"));
        // OpenHelp() hands over an absolute path, although the page was found by its bare name.
        QCOMPARE(launcher.calls[0].path, path(QStringLiteral("HelpSchool.html")));
        QVERIFY(prompter.calls.isEmpty());
    }

    void openHelpWritesBuiltinCopy()
    {
        const QString copy = TempFolder() + QStringLiteral("HelpSchool.html");
        // An older copy in the temporary folder has to be overwritten, not shown again.
        QVERIFY(writeAll(copy, "an earlier copy"));
        test::FakeLauncher launcher;
        test::FakePrompter prompter;
        OpenHelp(launcher, prompter, QStringLiteral("School"));
        QVERIFY(prompter.calls.isEmpty());
        QCOMPARE(launcher.calls.size(), 1);
        QCOMPARE(launcher.calls[0].kind, QStringLiteral("document"));
        QCOMPARE(launcher.calls[0].path, copy);
        // Without this check two empty pages would compare equal on the next line.
        QVERIFY(!builtinHelp(QStringLiteral("School")).isEmpty());
        QCOMPARE(test::readFile(copy), builtinHelp(QStringLiteral("School")));
        // cleanup() does not reach into the temporary folder. A copy left here would also stop
        // openHelpMissing() from making a folder of the same name.
        QVERIFY(QFile::remove(copy));
    }

    void openHelpWithoutAnyViewer()
    {
        test::FakeLauncher launcher;
        // The launcher now reports that it could not open the page.
        launcher.openResult = false;
        test::FakePrompter prompter;
        QString shown;
        // With a callback, the refused page goes to it and the prompter stays silent; the second
        // call below passes none and gets the message instead.
        OpenHelp(launcher, prompter, QStringLiteral("School"), [&](const QString &page) { shown = page; });
        QCOMPARE(shown, TempFolder() + QStringLiteral("HelpSchool.html"));
        QVERIFY(prompter.calls.isEmpty());
        // Without a window of its own the file is named.
        OpenHelp(launcher, prompter, QStringLiteral("School"));
        QCOMPARE(prompter.calls.size(), 1);
        QVERIFY(prompter.calls[0].text.contains(QDir::toNativeSeparators(shown)));
        QVERIFY(QFile::remove(shown));
    }

    void openHelpMissing_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("blockCopy");
        QTest::newRow("copy cannot be written") << QStringLiteral("School") << true;
        QTest::newRow("no such help") << QStringLiteral("Nothing") << false;
    }

    void openHelpMissing()
    {
        QFETCH(QString, topic);
        QFETCH(bool, blockCopy);
        const QString copy = TempFolder() + QStringLiteral("Help") + topic + QStringLiteral(".html");
        // A folder standing under the copy's name makes it impossible to open that name for
        // writing, even for root.
        if (blockCopy)
            QVERIFY(QDir().mkpath(copy));
        test::FakeLauncher launcher;
        test::FakePrompter prompter;
        OpenHelp(launcher, prompter, topic);
        // Removed before the checks, since a failed check returns at once and would leave the
        // folder behind. In the row without a folder this call fails harmlessly.
        QDir().rmdir(copy);
        QVERIFY(launcher.calls.isEmpty());
        QCOMPARE(prompter.texts(QStringLiteral("information")),
                 QStringList{QStringLiteral("Отсутствует справка в данной версии программы")});
        // The information text must be the only prompt, with no second message of another kind.
        QCOMPARE(prompter.calls.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestModules)
#include "tst_modules.moc"
