/*
 * Checks the tool's write-work and generate commands against the library that reads and writes the
 * same files. For write-work, a JSON description and a WorkRecord built by hand must give
 * byte-identical files, and faulty JSON must be refused with the faulty place named and no file
 * written. For generate, the same seed must give the same tree, and the works must read back
 * through the library's own readers. The tests work in temporary folders of their own, so they
 * share no state and can run in any order.
 */
#include "store/attachments.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/linereader.h"
#include "store/schoolfile.h"
#include "store/workfile.h"
#include "store/workwriter.h"

#include "toolrun.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

using Run = lumo::test::ToolRun;

Run tool(const QString &workingDir, const QStringList &args)
{
    return lumo::test::runTool(args, workingDir); // no config.txt there: the built-in configuration
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The result is dereferenced unchecked, so the text passed in must fit code page 1251.
QByteArray cp(const char *utf8) { return *cp1251::fromUnicode(QString::fromUtf8(utf8)); }

// Every file below folder, by path relative to it, with its bytes.
QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> out;
    // The filter lists files and no folders, so an empty folder makes no difference when two trees
    // are compared.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Relative paths make the trees of two differently named base folders comparable.
        out.insert(QDir(folder).relativeFilePath(path), test::readFile(path));
    }
    return out;
}

} // namespace

class TestToolWorkFile : public QObject
{
    Q_OBJECT
private slots:
    // The record below must describe the same work as work.json; a change to one needs the same
    // change in the other.
    void writeWorkMatchesLibraryWriter()
    {
        QTemporaryDir dir;
        QByteArray json = test::readFile(QStringLiteral(LUMO_TEST_DATA "/workfile/work.json"));
        QVERIFY(!json.isEmpty());
        // The JSON file can't know these folders in advance, so it carries placeholders for the
        // temporary folder and the test data.
        json.replace("@DIR@", dir.path().toUtf8()).replace("@DATA@", LUMO_TEST_DATA);
        QVERIFY(writeAll(dir.filePath("work.json"), json));
        QByteArray a;
        // The bytes run from 255 down to 0 and start again: i = 255 gives 0, i = 256 gives 255,
        // and the last, i = 299, gives 212. Every byte value therefore passes through the
        // encoding.
        for (int i = 0; i < 300; ++i)
            a.append(char(255 - i % 256));
        QVERIFY(writeAll(dir.filePath("a.bin"), a));
        QVERIFY(writeAll(dir.filePath("пусто.txt"), QByteArray()));

        const Run r = tool(dir.path(), {"write-work", dir.filePath("work.json"), dir.filePath("tool.ldx")});
        QCOMPARE(r.code, 0);
        // An empty attachment is no failure: the code stays 0, but the message must name the file.
        QVERIFY2(r.err.contains("пусто.txt"), r.err.constData());

        const QString golden = QStringLiteral(LUMO_TEST_DATA "/workfile/golden.ldx");
        WorkRecord w;
        w.group = 3;
        w.section = cp("2.1.а");
        w.theme = cp("Наблюдение переменных звёзд");
        w.texts.insert("description", {cp("Первая строка"), cp("вторая строка")});
        // The empty middle string is a blank line that has to survive between the two others.
        w.texts.insert("dis", {cp("Таблица 1"), "", cp("График 2")});
        TDataChild au;
        // The record is filled by position: 0 to 2 hold the name, 4 the phone, 6 the school and 7
        // the class. Positions not set here stay as TDataChild leaves them.
        au[0] = cp("СИДОРОВА");
        au[1] = cp("Мария");
        au[2] = cp("Петровна");
        au[4] = "(351)123-45-67";
        au[6] = cp("МБОУ гимназия №12");
        au[7] = cp("10 класс");
        w.authors = {au};
        w.supervisors = {TDataTeach{cp("Орлов"), cp("Павел"), cp("Игоревич"), cp("учитель физики"), "", ""},
                         TDataTeach{cp("Белова"), cp("Ирина"), cp("Олеговна"), cp("учитель астрономии"), "", ""}};
        // Two attachments come from the disk and two are taken out of golden.ldx. "A.BIN" differs
        // from "a.bin" only in case and is still stored as an attachment of its own.
        w.attachments = {{"a.bin", dir.path()},
                         {QStringLiteral("пусто.txt"), dir.path()},
                         {"A.BIN", storedSource(golden)},
                         {QStringLiteral("отчёт.doc"), storedSource(golden)}};
        writeWorkFile(dir.filePath("lib.ldx"), w);
        const QByteArray lib = test::readFile(dir.filePath("lib.ldx"));
        // The fourth attachment listed gets number 3, because the empty file is left out and uses
        // up no number: a.bin is f1, A.BIN is f2.
        QVERIFY(lib.contains("[f3]\r\n[name]\r\n" + cp("отчёт.doc")));
        QCOMPARE(test::readFile(dir.filePath("tool.ldx")), lib);
    }

    void writeWorkRefuses_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("named");
        // The fragment has neither braces nor a theme, so that a row can add its own fault, or
        // leave the theme out as "mandatory theme" does.
        const QByteArray ok = R"("group": 2, "section": "1.2", "authors": [["A"]])";
        QTest::newRow("theme outside the code page")
            << QByteArray(R"({"group": 2, "section": "1.2", "theme": "日本", "authors": [["A"]]})") << QByteArray("theme");
        // The code page has the euro sign, so position 1 passes and the complaint must name
        // position 2. Positions in the message count from zero.
        QTest::newRow("author field")
            << QByteArray(R"({"group": 2, "section": "1.2", "theme": "T", "authors": [["A", "€", "☃"]]})") << QByteArray("authors[0][2]");
        QTest::newRow("text") << QByteArray("{" + ok + R"(, "theme": "T", "texts": {"hyp": "☃"}})") << QByteArray("texts.hyp");
        // The value is empty, so it is the unknown key itself that gets refused.
        QTest::newRow("unknown text") << QByteArray("{" + ok + R"(, "theme": "T", "texts": {"hypothesis": ""}})") << QByteArray("hypothesis");
        // A supervisor record holds six strings, so the seventh has no place.
        QTest::newRow("seven supervisor strings")
            << QByteArray("{" + ok + R"(, "theme": "T", "supervisors": [["1","2","3","4","5","6","7"]]})") << QByteArray("supervisors[0]");
        QTest::newRow("mandatory theme") << QByteArray("{" + ok + "}") << QByteArray("theme");
        QTest::newRow("no author") << QByteArray(R"({"group": 2, "section": "1.2", "theme": "T"})") << QByteArray("authors");
        QTest::newRow("both sources")
            << QByteArray("{" + ok + R"(, "theme": "T", "attachments": [{"name": "x", "file": "/x", "from": "/y"}]})") << QByteArray("attachments[0]");
        // The number is valid JSON but far beyond the range of an int, and must be refused rather
        // than converted.
        QTest::newRow("group beyond any number")
            << QByteArray(R"({"group": 1e300, "section": "1.2", "theme": "T", "authors": [["A"]]})") << QByteArray("group: a whole number");
        QTest::newRow("not JSON") << QByteArray("{group: 2") << QByteArray("JSON");
    }
    void writeWorkRefuses()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, named);
        QTemporaryDir dir;
        QVERIFY(writeAll(dir.filePath("w.json"), json));
        const Run r = tool(dir.path(), {"write-work", dir.filePath("w.json"), dir.filePath("out.ldx")});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(named), r.err.constData());
        // A refusal must not leave a partly written work behind.
        QVERIFY(!QFile::exists(dir.filePath("out.ldx")));
    }

    void generateIsDeterministicAndFiled()
    {
        QTemporaryDir dir;
        const QStringList args = {"--works", "9", "--attachment-kb", "2", "--seed", "42"};
        const Run first = tool(dir.path(), QStringList{"generate", dir.filePath("one")} + args);
        QCOMPARE(first.code, 0);
        const Run second = tool(dir.path(), QStringList{"generate", dir.filePath("two")} + args);
        QCOMPARE(second.code, 0);
        const QMap<QString, QByteArray> one = tree(dir.filePath("one"));
        // The comparison covers file names as well as contents.
        QCOMPARE(one, tree(dir.filePath("two")));
        QVERIFY(one.contains("info.ldx"));

        // Another seed has to change the result; otherwise the comparison above would also pass
        // for a generator that ignores the seed.
        const Run other = tool(dir.path(), {"generate", dir.filePath("three"), "--works", "9", "--attachment-kb", "2", "--seed", "43"});
        QCOMPARE(other.code, 0);
        QVERIFY(tree(dir.filePath("three")) != one);

        // The tool prints the path of a created work on a line of its own; SkipEmptyParts drops
        // the empty piece after the last line end.
        const QStringList works = QString::fromUtf8(first.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(works.size(), 9);
        QSet<int> groups;
        for (const QString &path : works) {
            const std::optional<int> g = GroupOfWork(path);
            QVERIFY2(g.has_value(), qPrintable(path));
            // A work must lie in the folder named after its group, for example one/3 for group 3.
            QCOMPARE(QFileInfo(path).absolutePath(), QDir(dir.filePath("one")).filePath(QString::number(*g)));
            groups.insert(*g);
            const WorkReader r(path);
            QVERIFY(isWorkLevelFile(path));
            QVERIFY(!r.field("section").isEmpty());
            QVERIFY(!r.field("theme").isEmpty());
            QVERIFY(r.authors().size() >= 1 && r.authors().size() <= 3);
            QVERIFY(r.supervisors().size() <= 2);
            const TagRange doc = findAttachment(path, cp("Работа.doc"));
            // Two kilobytes were asked for, so 2048 bytes must come out after decoding. A failed
            // decoding becomes an empty array and shows up as size 0.
            QCOMPARE(decodeAttachment(path, doc).value_or(QByteArray()).size(), 2048);
        }
        // Nine works are enough to reach all four groups.
        QCOMPARE(groups, QSet<int>({1, 2, 3, 4}));
        // The school file of the base is the one the readers find above each work.
        QCOMPARE(readFileLines(dir.filePath("one/info.ldx")).size(), 23);
        QVERIFY(!SchoolCaption(works.first()).isEmpty());
        QVERIFY(!SchoolCity(works.first()).isEmpty());
    }

    void generateKeepsExistingSchoolFileAndWorks()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("base");
        QVERIFY(QDir().mkpath(base + "/2"));
        // The text is no real school file; it is a marker that shows whether the tool overwrote
        // it.
        QVERIFY(writeAll(base + "/info.ldx", "mine\r\n"));
        QVERIFY(writeAll(base + "/2/LumoDataFile(1).ldx", "old work\r\n"));
        const Run r = tool(dir.path(), {"generate", base, "--works", "4"});
        QCOMPARE(r.code, 0);
        QCOMPARE(test::readFile(base + "/info.ldx"), QByteArray("mine\r\n"));
        QCOMPARE(test::readFile(base + "/2/LumoDataFile(1).ldx"), QByteArray("old work\r\n"));
        // Number 1 is taken in group 2, so the new work there gets the next number.
        QVERIFY(QFile::exists(base + "/2/LumoDataFile(2).ldx"));
        // The number of works is mandatory and can't be negative; both calls end with code 2.
        QCOMPARE(tool(dir.path(), {"generate", base}).code, 2);
        QCOMPARE(tool(dir.path(), {"generate", base, "--works", "-1"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestToolWorkFile)
#include "tst_tool_workfile.moc"
