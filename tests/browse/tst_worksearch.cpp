/*
 * Builds one small base of works and checks which paths come back for a search text, a group or a
 * section code, and what the result list shows for them. initTestCase writes this base once and
 * the later tests only read it, so a file added there can change the expected lists of several
 * tests. Search texts go in as cp1251 bytes, and the paths found are compared relative to the
 * base.
 */
#include "browse/worksearch.h"
#include "browsefixtures.h"
#include "config/builtin.h"
#include "store/nominations.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;
using namespace lumo::test;

class TestWorkSearch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_base;
    ConfigLines m_config;

    // Usable only once initTestCase has set m_base, which ends in a slash.
    QString path(const char *name) const { return m_base + QString::fromUtf8(name); }

private slots:
    void initTestCase()
    {
        // If the directory could not be created its path would be empty, and the base would end up
        // at /base/.
        QVERIFY(m_dir.isValid());
        m_base = m_dir.path() + QStringLiteral("/base/");
        // The built-in configuration keeps the expected section names independent of any
        // configuration file on the machine.
        m_config = configLinesFromBytes(builtinConfigBytes());
        WorkSpec a;
        a.group = QStringLiteral("1");
        a.section = QStringLiteral("1.1");
        a.theme = QStringLiteral("Магнитное поле Земли");
        a.authors = {author(QStringLiteral("ИВАНОВ"), QStringLiteral("Пётр"), QStringLiteral("Сергеевич")),
                     author(QStringLiteral("Смирнова"), QStringLiteral("Анна"), QStringLiteral("Олеговна"))};
        writeWork(path("1/LumoDataFile(1).ldx"), a);

        WorkSpec b;
        b.group = QStringLiteral("2");
        b.section = QStringLiteral("2.1.а");
        b.theme = QStringLiteral("Астрономия для всех");
        b.authors = {author(QStringLiteral("ПЕТРОВСКИЙ"), QStringLiteral("Иван"), QStringLiteral("Ильич"))};
        writeWork(path("2/LumoDataFile(1).ldx"), b);

        // Outside the group folders: directly in the base and deeper down.
        WorkSpec c;
        c.group = QStringLiteral("3");
        c.section = QStringLiteral("14.11");
        c.theme = QStringLiteral("Мир истории");
        c.authors = {author(QStringLiteral("Козлов"), QStringLiteral("Олег"), QString())};
        writeWork(path("direct.ldx"), c);

        WorkSpec d;
        d.group = QStringLiteral("2");
        // A capital letter here, searched for with a small one in worksOfSection.
        d.section = QStringLiteral("3.1.Б");
        d.theme = QStringLiteral("Теорема о числах");
        d.authors = {author(QStringLiteral("Сидоров"), QStringLiteral("Глеб"), QStringLiteral("Ильич"))};
        writeWork(path("x/deep/work.ldx"), d);

        // A group line that is no number.
        WorkSpec e = d;
        // A copy of d, so it shares author and section; this file therefore turns up beside
        // x/deep/work.ldx until a group is chosen.
        e.group = QStringLiteral("вторая");
        e.theme = QStringLiteral("Числа без группы");
        writeWork(path("x/odd.ldx"), e);

        // Not works: another letter case of the level, another level, another mask.
        WorkSpec notWork = b;
        // These are copies of b, so the searches that find b would return them too if the exact
        // level w or the file extension were not checked.
        notWork.level = QStringLiteral("W");
        writeWork(path("2/upper.ldx"), notWork);
        writeSchool(m_base, QStringLiteral("Лицей №1"));
        writeWork(path("2/readme.txt"), b);

        // Three fields separated by semicolons, which leaves the comma free for the decimal in
        // 7,5. The rows test expects them to be shown as II (7,5) + ДМЖ.
        WriteNomination(m_base, path("1/LumoDataFile(1).ldx"), "2;7,5;1");
    }

    // The group is read from the work and not from its folder: x/deep/work.ldx counts for group 2
    // through its group line. Group 0 takes every work, even one whose group is no number.
    void candidates()
    {
        QCOMPARE(names(candidateWorks(m_base, 0), m_base),
                 (QStringList{"1/LumoDataFile(1).ldx", "2/LumoDataFile(1).ldx", "direct.ldx", "x/deep/work.ldx",
                              "x/odd.ldx"}));
        // A group line that is no whole number leaves the work out once a group is chosen.
        QCOMPARE(names(candidateWorks(m_base, 2), m_base), (QStringList{"2/LumoDataFile(1).ldx", "x/deep/work.ldx"}));
        QCOMPARE(names(candidateWorks(m_base, 4), m_base), QStringList{});
    }

    void searchWorks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("expected");
        // The text is split at blanks, and each word is looked for as a part of the work's text
        // without regard to case.
        QTest::newRow("two names, many blanks") << QStringLiteral("  иванов    пётр  ") << 0 << QStringList{"1/LumoDataFile(1).ldx"};
        // The words need not belong to one person: Анна is the second author, ИВАНОВ the first.
        QTest::newRow("words of two authors") << QStringLiteral("АННА иванов") << 0 << QStringList{"1/LumoDataFile(1).ldx"};
        // Each word occurs in some work, but no single work contains both.
        QTest::newRow("all words required") << QStringLiteral("иванов астрономия") << 0 << QStringList{};
        QTest::newRow("inside a longer surname") << QStringLiteral("вский") << 0 << QStringList{"2/LumoDataFile(1).ldx"};
        QTest::newRow("patronymic") << QStringLiteral("ильич") << 0
            << QStringList{"2/LumoDataFile(1).ldx", "x/deep/work.ldx", "x/odd.ldx"};
        QTest::newRow("group chosen") << QStringLiteral("ильич") << 2 << QStringList{"2/LumoDataFile(1).ldx", "x/deep/work.ldx"};
        QTest::newRow("base folder itself") << QStringLiteral("истории") << 0 << QStringList{"direct.ldx"};
        // The theme of x/odd.ldx has Числа, which does not contain числах, so that work is not
        // found.
        QTest::newRow("theme only first line") << QStringLiteral("числах") << 0 << QStringList{"x/deep/work.ldx"};
        // The first work does have section 1.1, yet it is not returned.
        QTest::newRow("section is not searched") << QStringLiteral("1.1") << 0 << QStringList{};
        QTest::newRow("nomination as stored") << QStringLiteral("7,5") << 0 << QStringList{"1/LumoDataFile(1).ldx"};
        QTest::newRow("nomination fields") << QStringLiteral("2;7") << 0 << QStringList{"1/LumoDataFile(1).ldx"};
        // II appears only in the text shown in the list; the stored nomination has 2 in that
        // place, and the search goes by what is stored.
        QTest::newRow("diploma code is not stored") << QStringLiteral("II") << 0 << QStringList{};
        QTest::newRow("diploma name is not stored") << QStringLiteral("Диплом") << 0 << QStringList{};
        // A text without words finds nothing, rather than matching every work.
        QTest::newRow("blanks only") << QStringLiteral("   ") << 0 << QStringList{};
    }
    void searchWorks()
    {
        QFETCH(QString, text);
        QFETCH(int, group);
        QFETCH(QStringList, expected);
        QCOMPARE(names(SearchWorks(m_base, cp(text), group), m_base), expected);
    }

    void emptyTextReadsNoFolder()
    {
        // The folder does not exist, so the empty list must come back without depending on it.
        QCOMPARE(SearchWorks(m_dir.path() + QStringLiteral("/missing/"), QByteArray(), 0), QStringList{});
    }

    void worksOfSection_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("expected");
        // The code of a symposium takes in the sections below it, so 2 finds section 2.1.а.
        QTest::newRow("symposium") << QStringLiteral("2") << 0 << QStringList{"2/LumoDataFile(1).ldx"};
        QTest::newRow("letter case ignored") << QStringLiteral("3.1.б") << 0 << QStringList{"x/deep/work.ldx", "x/odd.ldx"};
        // x/odd.ldx is in the same section but drops out, because its group line is not a number
        // and so cannot equal 2.
        QTest::newRow("group chosen") << QStringLiteral("3") << 2 << QStringList{"x/deep/work.ldx"};
        QTest::newRow("direction symposium in base") << QStringLiteral("14") << 0 << QStringList{"direct.ldx"};
        QTest::newRow("section of another symposium") << QStringLiteral("1.2") << 0 << QStringList{};
        // As with an empty search text, a missing code selects nothing instead of everything.
        QTest::newRow("no code") << QString() << 0 << QStringList{};
    }
    void worksOfSection()
    {
        QFETCH(QString, code);
        QFETCH(int, group);
        QFETCH(QStringList, expected);
        QCOMPARE(names(WorksOfSection(m_config, m_base, cp(code), group), m_base), expected);
    }

    void rows()
    {
        // Fixed so that the decimal comma in 7,5 does not depend on the settings of the machine.
        const QLocale ru(QLocale::Russian, QLocale::Russia);
        const QList<SearchRow> rows = searchListRows(
            m_config, m_base,
            {path("1/LumoDataFile(1).ldx"), m_base + QStringLiteral("info.ldx"), path("x/deep/work.ldx")}, ru);
        QCOMPARE(rows.size(), 2); // info.ldx holds no work
        QCOMPARE(listCell(rows[0], 0), cp(QStringLiteral("(1.1) Современные физико-технические системы")));
        QCOMPARE(listCell(rows[0], 1), QByteArray("1"));
        // The work has two authors; the cell names only the first.
        QCOMPARE(listCell(rows[0], 2), cp(QStringLiteral("ИВАНОВ Пётр Сергеевич")));
        QCOMPARE(listCell(rows[0], 3), cp(QStringLiteral("Магнитное поле Земли")));
        QCOMPARE(listCell(rows[0], 4), cp(QStringLiteral("II (7,5) + ДМЖ")));
        QCOMPARE(listCell(rows[0], 4), NominationText(m_base, path("1/LumoDataFile(1).ldx"), ru));
        // This work has no nomination, which gives an empty cell.
        QCOMPARE(listCell(rows[1], 4), QByteArray());
        // A path without a work is dropped, so the third path given becomes row 1. Code using the
        // rows must take the path from the row and not from the position in the input.
        QCOMPARE(rows[1].row.path, path("x/deep/work.ldx"));
    }

    void nominationIndexFindsKeysAsStored()
    {
        // A folder of its own, so that the nomination written in initTestCase plays no part.
        QTemporaryDir dir;
        const QString base = dir.path() + QLatin1Char('/');
        writeFile(base + QStringLiteral("comments.ldx"),
                   "no key line\r\nabcdef0123456789abcdef0123456789=1;2;0\r\nABCDEF0123456789ABCDEF0123456789=4;9;1\r\n");
        const NominationIndex index(base);
        // The two keys differ only in letter case. Asking with capitals returns 1;2;0, the value
        // of the earlier line in small letters, so case is ignored and the first entry wins. The
        // line without a key is passed over.
        QCOMPARE(index.value("ABCDEF0123456789ABCDEF0123456789"), QByteArray("1;2;0"));
        QCOMPARE(index.value("00000000000000000000000000000000"), QByteArray());
    }

    void normalise_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("blanks around and inside") << QByteArray("   a    b  c ") << QByteArray("a b c");
        QTest::newRow("single") << QByteArray("a b") << QByteArray("a b");
        // Blanks alone shrink to an empty text, in keeping with the blanks-only search above that
        // finds nothing.
        QTest::newRow("empty") << QByteArray("    ") << QByteArray();
    }
    void normalise()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(normaliseSearchText(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestWorkSearch)
#include "tst_worksearch.moc"
