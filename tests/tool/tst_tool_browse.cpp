/*
 * Builds a small base of three works and checks what lumo-tool prints or writes when it reads that
 * base: tables, search and section rows, printed pages and covered section codes. initTestCase
 * writes the shared works once, and the later tests only read them, so their expectations depend
 * on the values chosen there. Each call runs in the temporary folder that also holds the base.
 * Output files of the table test go beside the base and not into it.
 */
#include "../browse/browsefixtures.h"

#include "toolrun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;
using namespace lumo::test;

class TestToolBrowse : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_base;

    using Run = lumo::test::ToolRun;
    // The working folder is the parent of the base, which lets searchRows name the base by the
    // relative path base.
    Run tool(const QStringList &args)
    {
        return lumo::test::runTool(args, m_dir.path()); // no config.txt: the built-in one
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.path() + QStringLiteral("/base/");
        // This school name returns in printPageBytes on the line for the educational institution.
        writeSchool(m_base, QStringLiteral("Лицей"));
        WorkSpec a;
        a.group = QStringLiteral("2");
        a.section = QStringLiteral("14.11");
        // The tab is deliberate data: search must turn it into a space, while the CSV table and
        // the printed page keep it.
        a.theme = QStringLiteral("Опрос\tо чтении");
        a.authors = {author(QStringLiteral("Волков"), QStringLiteral("Иван"), QStringLiteral("Ильич"), QStringLiteral("школа"), QStringLiteral("5"))};
        writeWork(m_base + QStringLiteral("2/LumoDataFile(1).ldx"), a);
        // Shares author and group with the first work, so one search by name must find both and
        // only section and theme tell them apart.
        WorkSpec b = a;
        b.section = QStringLiteral("2.1");
        b.theme = QStringLiteral("Маятник");
        // Lies outside the group folders: search still finds it, but the table of the main list
        // must not contain it.
        writeWork(m_base + QStringLiteral("deep/er/w.ldx"), b);
        WorkSpec c;
        c.group = QStringLiteral("3");
        // The semicolon and the quotes force the CSV writer to quote this field.
        c.theme = QStringLiteral("Часы; \"солнечные\"");
        // Two authors make this one work fill two table rows. The second has no patronymic, which
        // must leave an empty field.
        c.authors = {author(QStringLiteral("Сомова"), QStringLiteral("Ольга"), QString(), QStringLiteral("лицей"), QStringLiteral("9")),
                     author(QStringLiteral("Ёжиков"), QStringLiteral("Пётр"), QString())};
        writeWork(m_base + QStringLiteral("3/LumoDataFile(1).ldx"), c);
    }

    // The works of the main list, in its order, one row per author; a group of its own.
    void tableOfTheMainList()
    {
        const QString csv = m_dir.path() + QStringLiteral("/t.csv");
        Run r = tool({QStringLiteral("table"), QStringLiteral("--csv"), m_base, csv});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QByteArray());
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file starts with the UTF-8 byte order mark; its three bytes are cut off below before
        // the text is split.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // One header, one row for Волков, two rows for the authors of the third work and the empty
        // string after the last line break make 5. The work in deep/er would make it 6.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].startsWith(QStringLiteral("Возрастная группа;Код секции;Секция;Название работы;Фамилия;")));
        QVERIFY(lines[1].startsWith(QStringLiteral("2;14.11;Мир социологии;Опрос\tо чтении;Волков;Иван;Ильич;;5;школа;;;;LumoDataFile(1).ldx")));
        QVERIFY(lines[2].startsWith(QStringLiteral("3;1.1;")));
        // Inside a quoted CSV field each quote is doubled, so Часы; "солнечные" is written as
        // "Часы; ""солнечные""".
        QVERIFY(lines[2].contains(QStringLiteral(";\"Часы; \"\"солнечные\"\"\";Сомова;Ольга;;;9;лицей;")));
        QVERIFY(lines[3].contains(QStringLiteral(";Ёжиков;Пётр;")));
        QCOMPARE(lines[4], QString());

        const QString xlsx = m_dir.path() + QStringLiteral("/t.xlsx");
        r = tool({QStringLiteral("table"), QStringLiteral("--group"), QStringLiteral("3"), m_base, xlsx});
        QCOMPARE(r.code, 0);
        QFile book(xlsx);
        QVERIFY(book.open(QIODevice::ReadOnly));
        // An xlsx workbook is a ZIP archive, and these four bytes open its first entry.
        QVERIFY(book.read(4) == QByteArray("PK\x03\x04"));
        // The CSV form is asked for with --csv and a .csv name together.
        QCOMPARE(tool({QStringLiteral("table"), m_base, csv}).code, 2);
        QCOMPARE(tool({QStringLiteral("table"), QStringLiteral("--csv"), m_base, xlsx}).code, 2);
    }

    void configCovered()
    {
        const Run r = tool({QStringLiteral("config"), QStringLiteral("covered"), QStringLiteral("12")});
        QCOMPARE(r.code, 0);
        // The answer holds the asked code itself first and then the codes below it; an unknown
        // code such as 99 prints nothing.
        QCOMPARE(r.out, QByteArray("12\n12.1\n12.2\n12.3\n"));
        QCOMPARE(tool({QStringLiteral("config"), QStringLiteral("covered"), QStringLiteral("99")}).out, QByteArray());
    }

    void searchRows()
    {
        // Extra blanks and lower case must not matter, and the words need not be neighbours: the
        // first name Иван stands between the two that are asked for.
        const Run r = tool({QStringLiteral("search"), m_base, QStringLiteral("  волков   ильич ")});
        QCOMPARE(r.code, 0);
        // The group column shows 2 even for the work in deep/er, so it comes from the work's data
        // and not from its folder. Section 14.11 stands before 2.1, so the rows are not in numeric
        // order of code.
        const QString expected = QStringLiteral("(14.11) Мир социологии\t2\tВолков Иван Ильич\tОпрос о чтении\t\t%1\n"
                                                "(2.1) Физика  и познание мира\t2\tВолков Иван Ильич\tМаятник\t\t%2\n")
                                     .arg(m_base + QStringLiteral("2/LumoDataFile(1).ldx"), m_base + QStringLiteral("deep/er/w.ldx"));
        QCOMPARE(QString::fromUtf8(r.out), expected);
        // A base given relative to the working folder still prints full paths.
        QCOMPARE(QString::fromUtf8(tool({QStringLiteral("search"), QStringLiteral("base"), QStringLiteral("волков ильич")}).out), expected);
        // Both works by this author belong to group 2, so a filter for group 3 leaves nothing.
        QCOMPARE(tool({QStringLiteral("search"), QStringLiteral("--group"), QStringLiteral("3"), m_base, QStringLiteral("волков")}).out, QByteArray());
    }

    void sectionRows()
    {
        // Asking for 14 must also bring works filed under 14.11, and no others from this base.
        const Run r = tool({QStringLiteral("section"), m_base, QStringLiteral("14")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("(14.11) Мир социологии\t2\t").toUtf8()));
        QCOMPARE(r.out.count('\n'), 1);
    }

    void printPageBytes()
    {
        const Run r = tool({QStringLiteral("print-page"), QStringLiteral("--heading"), QStringLiteral("Мир <1>"),
                            m_base + QStringLiteral("2/LumoDataFile(1).ldx")});
        QCOMPARE(r.code, 0);
        // The page is compared as cp1251 bytes with CRLF line ends. The angle brackets of the
        // heading must arrive escaped, or they would be read as a tag.
        QCOMPARE(r.out, cp(QStringLiteral("<html><head></head><body style=\"font-family:verdana\"><h3>Мир &lt;1&gt;</h3>\r\n"
                                          "1. <i>2 возрастная группа</i><br>\r\n"
                                          "<b>Волков Иван Ильич</b>, школа, 5<br>\r\n"
                                          "Тема: Опрос\tо чтении<br>\r\n"
                                          "Учебное заведение: Лицей<br>\r\n"
                                          "<br>\r\n")));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("missing base") << QStringList{"search", "/no/such/base", "x"};
        // The check mark has no cp1251 code, so the query cannot be turned into the encoding of
        // the data files.
        QTest::newRow("text outside the code page") << QStringList{"search", "BASE", QStringLiteral("ключ ✓")};
        QTest::newRow("bad group") << QStringList{"section", "--group", "x", "BASE", "1"};
        QTest::newRow("missing work file") << QStringList{"print-page", "/no/such.ldx"};
        QTest::newRow("no work file") << QStringList{"print-page"};
        QTest::newRow("covered without code") << QStringList{"config", "covered"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        // The rows carry the placeholder BASE for the real path. The replacement is
        // case-sensitive, so /no/such/base stays as it is.
        args.replaceInStrings(QStringLiteral("BASE"), m_base);
        const Run r = tool(args);
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestToolBrowse)
#include "tst_tool_browse.moc"
