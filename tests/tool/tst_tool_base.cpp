/*
 * Runs the built lumo-tool as a child process and checks how import files works into a base and
 * how list prints them back. Input files are written under one temporary folder, the tool runs
 * there, and its exit status, output and error text are compared with exact expectations. The base
 * path is set in initTestCase before the tests run. importThenList covers the normal path with
 * mixed input, while the other tests cover bad arguments and a base that cannot be written.
 */
#include "../browse/workfixture.h"

#include "toolrun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo::test;

class TestToolBase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ends with a slash, because the tests append names such as 2/LumoDataFile(1).ldx directly.
    QString m_base;

    // Holds the output decoded from UTF-8, so it compares directly with QString literals.
    struct Run
    {
        int code = -1;
        QString out;
        QString err;
    };
    Run tool(const QStringList &args) const
    {
        const lumo::test::ToolRun r = lumo::test::runTool(args, m_dir.path());
        return {r.code, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
    }

private slots:
    void initTestCase()
    {
        m_base = m_dir.path() + QStringLiteral("/base/");
        QDir().mkpath(m_base);
    }

    void importThenList()
    {
        const QString in = m_dir.path() + QStringLiteral("/in/");
        WorkSpec a;
        a.theme = cp("Первая\tработа");
        writeWork(in + "a.ldx", a);
        WorkSpec b;
        b.group = "3";
        b.section = "7";
        b.surname = cp("ПЕТРОВ");
        writeWork(in + "b.ldx", b);
        WorkSpec bad;
        bad.group = "abc";
        writeWork(in + "bad.ldx", bad);
        writeFile(in + "school.ldx", schoolBytes());

        // a.ldx is given twice so that its second copy meets the one just filed and is skipped as
        // already in the database.
        const Run imp = tool({"import", m_base, in + "a.ldx", in + "b.ldx", in + "a.ldx", in + "bad.ldx",
                              in + "school.ldx", in + "none.ldx"});
        // Skipped files alone leave the status at 0, unlike the failed write in
        // importThatCannotWrite.
        QCOMPARE(imp.code, 0);
        QCOMPARE(imp.out, QStringLiteral("filed %1\nfiled %2\n"
                                         "skipped %3: already in the database\n"
                                         "skipped %4: no valid age group\n"
                                         "skipped %5: not a work file\n"
                                         "skipped %6: no such file\n")
                              .arg(m_base + "2/LumoDataFile(1).ldx", m_base + "3/LumoDataFile(1).ldx",
                                   in + "a.ldx", in + "bad.ldx", in + "school.ldx", in + "none.ldx"));
        QCOMPARE(readFile(m_base + "2/LumoDataFile(1).ldx"), workBytes(a));

        const Run all = tool({"list", m_base});
        QCOMPARE(all.code, 0);
        // Both rows end in a newline, so the split gives two rows and one empty string.
        const QStringList lines = all.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        // The tab inside the theme comes out as a space, which keeps the tab-separated columns
        // aligned.
        QCOMPARE(lines[0], QStringLiteral("2\t(1.1) Современные физико-технические системы\tИВАНОВ Иван Иванович\tПервая работа\t")
                               + m_base + "2/LumoDataFile(1).ldx");
        QVERIFY(lines[1].startsWith(QStringLiteral("3\t(7) Конкурс изобретательных")));
        QVERIFY(lines[1].endsWith(QStringLiteral("\tПЕТРОВ Иван Иванович\tСолнечные часы\t") + m_base + "3/LumoDataFile(1).ldx"));
        QCOMPARE(lines[2], QString());

        const Run three = tool({"list", "--group", "3", m_base});
        QCOMPARE(three.out, lines[1] + QLatin1Char('\n'));
        QCOMPARE(tool({"list", "--group", "9", m_base}).out, QString());
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("list without base") << QStringList{"list"};
        QTest::newRow("list of a missing base") << QStringList{"list", "/no/such/base"};
        QTest::newRow("bad group") << QStringList{"list", "--group", "x", "."};
        QTest::newRow("negative group") << QStringList{"list", "--group", "-1", "."};
        QTest::newRow("import without files") << QStringList{"import", "."};
    }
    void failures()
    {
        QFETCH(QStringList, args);
        const Run r = tool(args);
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.isEmpty());
        // Trimming drops the final newline, so one still found inside would mean a second line of
        // error text.
        QVERIFY(!r.err.trimmed().contains(QLatin1Char('\n')));
    }

    void importThatCannotWrite()
    {
        const QString base = m_dir.path() + QStringLiteral("/blocked/");
        QDir().mkpath(base);
        // A plain file named 2 takes the place of the group folder, so the work cannot be stored
        // below it.
        writeFile(base + "2", "a file where the group folder should be");
        const QString in = m_dir.path() + QStringLiteral("/w.ldx");
        writeWork(in);
        const Run r = tool({"import", base, in});
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.startsWith(QStringLiteral("skipped %1: ").arg(in)));
        QVERIFY(r.err.contains(in));
    }
};

QTEST_GUILESS_MAIN(TestToolBase)
#include "tst_tool_base.moc"
