/*
 * Checks the basic subcommands of lumo-tool: findtag and readtag on one small tagged file, config
 * with built-in and local settings, help texts and usage errors. The tagged file is written once
 * in initTestCase and then only read. Tests that need their own configuration write it into the
 * temporary folder, where the tool runs and picks it up, and cleanup removes it again. Results are
 * compared as raw bytes where the encoding matters, because tag content leaves readtag in cp1251
 * while config answers in UTF-8.
 */
#include "config/config.h"
#include "store/cp1251.h"

#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

using Run = lumo::test::ToolRun;

// Reports failure, including a short write, through its result, so callers wrap it in QVERIFY. It
// does not create folders. The file is closed on return, so the tool started afterwards sees the
// full content.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A work-like file: cp1251 content, a line with leading blanks, an empty tag.
const char kFile[] = "[level]\r\nw\r\n[/level]\r\n[data]\r\n  \xCF\xF0\xE8\xE2\xE5\xF2 \r\n\r\nlast\tline\r\n[/data]\r\n"
                     "[empty]\r\n[/empty]\r\n";

} // namespace

class TestToolCore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The working folder decides which configuration the tool uses: a config file in m_dir
    // replaces the built-in one.
    Run tool(const QStringList &args) const { return lumo::test::runTool(args, m_dir.path()); }

    QString file() const { return m_dir.filePath(QStringLiteral("work.ldx")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeAll(file(), kFile));
    }

    // Runs after every test function and every data row. Without it, a config file left by one
    // test would change the answers in the following ones. When there is none, the removal just
    // fails quietly.
    void cleanup() { QFile::remove(m_dir.filePath(kConfigFileName)); }

    void findtag_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("whole file") << QStringList{QStringLiteral("data")} << QByteArray("4 6\n");
        // The file has level in lower case, so this also shows that tag names match regardless of
        // case.
        QTest::newRow("level") << QStringList{QStringLiteral("LEVEL")} << QByteArray("1 1\n");
        QTest::newRow("empty tag") << QStringList{QStringLiteral("empty")} << QByteArray("9 8\n");
        // An absent tag is an answer and not an error: the numbers are -1 and the status stays 0.
        QTest::newRow("absent tag") << QStringList{QStringLiteral("group")} << QByteArray("-1 -1\n");
        // The range includes both ends: 3 to 7 just covers the opening and the closing line. The
        // next row ends at 6, loses the closing line and so finds no tag.
        QTest::newRow("range holds the tag")
            << QStringList{QStringLiteral("--range"), QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("data")}
            << QByteArray("4 6\n");
        QTest::newRow("range cuts the closing line")
            << QStringList{QStringLiteral("--range"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("data")}
            << QByteArray("-1 -1\n");
        // A range of -1 to -1 gives the same result as no range at all.
        QTest::newRow("negative range")
            << QStringList{QStringLiteral("--range"), QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("data")}
            << QByteArray("4 6\n");
    }

    void findtag()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        QStringList full{QStringLiteral("findtag")};
        // The file goes before the name; --range may stand in front.
        full += args.mid(0, args.size() - 1);
        // Puts the file before the last argument: --range 3 7 data becomes findtag --range 3 7
        // FILE data.
        full << file() << args.last();
        const Run r = tool(full);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, out);
        QVERIFY(r.err.isEmpty());
    }

    void readtag_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("out");
        // The cp1251 bytes, the blanks around the word and the empty line must come through
        // untouched; only the CRLF line ends become plain newlines.
        QTest::newRow("bytes unchanged") << QStringList{file(), QStringLiteral("data")} << 0
                                         << QByteArray("  \xCF\xF0\xE8\xE2\xE5\xF2 \n\nlast\tline\n");
        // Prints as little as an absent tag does, so only the status, 0 here and 1 there, tells
        // the two apart.
        QTest::newRow("empty tag prints nothing") << QStringList{file(), QStringLiteral("empty")} << 0 << QByteArray();
        QTest::newRow("no list") << QStringList{file(), QStringLiteral("group")} << 1 << QByteArray();
        QTest::newRow("range too narrow")
            << QStringList{QStringLiteral("--range"), QStringLiteral("0"), QStringLiteral("5"), file(), QStringLiteral("data")}
            << 1 << QByteArray();
        QTest::newRow("with range") << QStringList{QStringLiteral("--range"), QStringLiteral("0"), QStringLiteral("2"), file(), QStringLiteral("level")}
                                    << 0 << QByteArray("w\n");
        // readtag treats a missing file like a missing tag, with status 1 and no message, whereas
        // findtagOnMissingFile expects status 2 and an error line.
        QTest::newRow("missing file") << QStringList{m_dir.filePath(QStringLiteral("absent.ldx")), QStringLiteral("data")} << 1
                                      << QByteArray();
    }

    void readtag()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QByteArray, out);
        const Run r = tool(QStringList{QStringLiteral("readtag")} + args);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, out);
        QVERIFY(r.err.isEmpty());
    }

    void findtagOnMissingFile()
    {
        const Run r = tool({QStringLiteral("findtag"), m_dir.filePath(QStringLiteral("absent.ldx")), QStringLiteral("data")});
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("absent.ldx"), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
    }

    void configFromBuiltin()
    {
        Run r = tool({QStringLiteral("config"), QStringLiteral("groups")});
        QCOMPARE(r.code, 0);
        const QStringList groups = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
        QCOMPARE(groups.size(), 6); // five entries and the end of the last line
        QCOMPARE(groups[0], QStringLiteral("Все;Показать участников всех возрастных групп"));
        QCOMPARE(groups[1], QStringLiteral("1 возрастная группа;учащиеся 1-4 классов общеобразовательной школы"));
        QVERIFY(groups[5].isEmpty());

        // The last letter of the code is a Cyrillic а, so the argument has to be converted before
        // it can match the configuration.
        r = tool({QStringLiteral("config"), QStringLiteral("caption"), QStringLiteral("2.1.а")});
        QCOMPARE(r.code, 0);
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("Астрономия\n"));

        // An empty caption still gives its line break and status 0.
        r = tool({QStringLiteral("config"), QStringLiteral("caption"), QStringLiteral("1.6")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("\n"));

        // The heading of 1.1 carries its code in brackets, while that of 12 below is the bare
        // caption.
        r = tool({QStringLiteral("config"), QStringLiteral("heading"), QStringLiteral("1.1")});
        QCOMPARE(r.code, 0);
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("(1.1) Современные физико-технические системы\n"));

        r = tool({QStringLiteral("config"), QStringLiteral("heading"), QStringLiteral("12")});
        QCOMPARE(r.code, 0);
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("Конкурсы начальной школы\n"));
    }

    void configFromWorkingDirectory()
    {
        // The two bytes of the caption are Гр in cp1251, so this also checks the conversion to
        // UTF-8 on output.
        QVERIFY(writeAll(m_dir.filePath(kConfigFileName),
                         "[groups]\r\n[group1]\r\n[caption]\r\n\xC3\xF0\r\n[/caption]\r\n[description]\r\nD\r\n[/description]\r\n"
                         "[/group1]\r\n[/groups]\r\n"));
        const Run r = tool({QStringLiteral("config"), QStringLiteral("groups")});
        QCOMPARE(r.code, 0);
        // The entry for all groups comes first although the local file does not list it, so the
        // tool adds it itself.
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("Все;Показать участников всех возрастных групп\nГр;D\n"));
    }

    void emptyConfigIsAFailure()
    {
        // An empty file is not the same as none: without a file the built-in configuration
        // answers, but an empty one must fail and be named in the message.
        QVERIFY(writeAll(m_dir.filePath(kConfigFileName), QByteArray()));
        const Run r = tool({QStringLiteral("config"), QStringLiteral("groups")});
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(kConfigFileName.toUtf8()), r.err.constData());
    }

    void help()
    {
        Run r = tool({QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        for (const char *name : {"findtag", "readtag", "config", "generate"})
            QVERIFY2(r.out.contains(name), name);
        r = tool({QStringLiteral("findtag"), QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("findtag [--range FIRST LAST] FILE NAME"));
    }

    // Wrong usage, an unknown or unfinished subcommand: exit 2 and one line on stderr.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown subcommand") << QStringList{QStringLiteral("frobnicate")};
        QTest::newRow("findtag without name") << QStringList{QStringLiteral("findtag"), QStringLiteral("x.ldx")};
        QTest::newRow("range not a number")
            << QStringList{QStringLiteral("findtag"), QStringLiteral("--range"), QStringLiteral("a"), QStringLiteral("2"),
                           QStringLiteral("x.ldx"), QStringLiteral("data")};
        QTest::newRow("range needs two values") << QStringList{QStringLiteral("readtag"), QStringLiteral("x"), QStringLiteral("--range"), QStringLiteral("1")};
        QTest::newRow("config without question") << QStringList{QStringLiteral("config")};
        QTest::newRow("config unknown question") << QStringList{QStringLiteral("config"), QStringLiteral("colours")};
        QTest::newRow("caption without code") << QStringList{QStringLiteral("config"), QStringLiteral("caption")};
        QTest::newRow("unencodable tag name") << QStringList{QStringLiteral("readtag"), QStringLiteral("work.ldx"), QStringLiteral("名")};
        QTest::newRow("unencodable name, findtag") << QStringList{QStringLiteral("findtag"), QStringLiteral("work.ldx"), QStringLiteral("dαta")};
        // The euro sign exists in cp1251, so it is the character after it that makes this code
        // unencodable.
        QTest::newRow("unencodable code") << QStringList{QStringLiteral("config"), QStringLiteral("caption"), QStringLiteral("1.1€名")};
        QTest::newRow("unencodable heading code") << QStringList{QStringLiteral("config"), QStringLiteral("heading"), QStringLiteral("☃")};
        // Every subcommand called without its arguments is a usage error or not built yet.
        for (const char *name : {"list", "search", "section", "key", "nomination", "nominate", "import", "print-page",
                                 "render", "write-work", "generate"})
            QTest::addRow("%s without arguments", name) << QStringList{QString::fromLatin1(name)};
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        const Run r = tool(args);
        QCOMPARE(r.code, 2);
        // The fixed prefix and the single newline hold for every row, whichever subcommand rejects
        // the call.
        QVERIFY2(r.err.startsWith("lumo-tool: "), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
    }

    void unencodableArgumentIsNamed()
    {
        // The file exists here, so only the tag name can be at fault, and the message must call it
        // NAME as the help text does.
        const Run r = tool({QStringLiteral("readtag"), file(), QStringLiteral("名")});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("NAME"), r.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestToolCore)
#include "tst_tool_core.moc"
