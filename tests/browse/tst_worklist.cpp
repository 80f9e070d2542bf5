/*
 * Checks how the list of works is sorted, how header clicks change the sorting, how a work file
 * becomes a row, which files a group lists and how the next participant is found. Texts are turned
 * into cp1251 bytes first, since keys, cells and search text are compared in that form. The
 * configuration is loaded once before the tests and supplies the section names. The temporary
 * folder is shared by the whole class, so the tests that write files keep to separate paths in it.
 */
#include "browse/worklist.h"
#include "store/database.h"
#include "store/qtcompat.h"
#include "workfixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::test;

namespace {
// value() requires that each text can be written in cp1251, so test data must stay within that
// character set.
QList<QByteArray> cpList(const QStringList &texts)
{
    QList<QByteArray> out;
    for (const QString &t : texts)
        out << cp1251::fromUnicode(t).value();
    return out;
}
} // namespace

class TestWorkList : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    ConfigLines m_config;

private slots:
    // A failure here makes Qt Test skip the remaining tests, which is wanted, as section names
    // could not be looked up in an empty configuration.
    void initTestCase() { m_config = LoadConfig().value_or(ConfigLines()); QVERIFY(!m_config.isEmpty()); }

    void sortOrder_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("latin ignores case, ties keep order")
            << QStringList{"b", "A", "a", "B"} << -1 << QStringList{"A", "a", "b", "B"};
        // Shows that Latin letters are compared as capitals: Z is 0x5A and comes before the
        // underscore, 0x5F. Compared as small letters, a would be 0x61 and the underscore would
        // come first.
        QTest::newRow("latin before underscore in either case")
            << QStringList{"_x", "a", "Z"} << -1 << QStringList{"a", "Z", "_x"};
        // Cyrillic letters are not folded. In cp1251 the capitals А to Я are C0 to DF and the
        // small letters а to я are E0 to FF, so Я precedes а.
        QTest::newRow("cyrillic capitals before small letters")
            << QStringList{"а", "Я", "б", "А"} << -1 << QStringList{"А", "Я", "а", "б"};
        // Ё is A8 and ё is B8 in cp1251, both below the other Russian letters, which start at C0.
        QTest::newRow("yo by its code") << QStringList{"а", "ё", "Ё"} << -1 << QStringList{"Ё", "ё", "а"};
        QTest::newRow("latin before cyrillic") << QStringList{"Я", "z"} << -1 << QStringList{"z", "Я"};
        QTest::newRow("digit by digit") << QStringList{"9", "10", "2"} << -1 << QStringList{"10", "2", "9"};
        QTest::newRow("shorter prefix first") << QStringList{"abc", "ab", "a"} << -1 << QStringList{"a", "ab", "abc"};
        // b and B are equal once case is ignored and keep their input order. Reversing the
        // ascending result a, b, B, c would wrongly give c, B, b, a.
        QTest::newRow("descending keeps ties in order")
            << QStringList{"b", "a", "B", "c"} << +1 << QStringList{"c", "b", "B", "a"};
        QTest::newRow("empty key") << QStringList{"x", ""} << -1 << QStringList{"", "x"};
    }
    void sortOrder()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, direction);
        QFETCH(QStringList, expected);
        const QList<QByteArray> k = cpList(keys);
        QStringList got;
        // The qualifier is needed because the test method of the same name hides the function. The
        // result holds indexes into the keys, not the keys themselves.
        for (int i : lumo::sortOrder(k, direction))
            got << keys[i];
        QCOMPARE(got, expected);
    }

    void sortStateClicks_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("direction");
        // The rows fit a state that begins at column 0 with direction +1: a click on the current
        // column flips the direction, a click on another sets it to +1. So a first click on 0
        // gives -1, while 1, 1, 0 goes +1, -1, +1.
        QTest::newRow("first click on column 0 ascends") << QList<int>{0} << -1;
        QTest::newRow("first click on column 2 descends") << QList<int>{2} << +1;
        QTest::newRow("second click reverses") << QList<int>{2, 2} << -1;
        QTest::newRow("third click reverses again") << QList<int>{3, 3, 3} << +1;
        QTest::newRow("another column starts over") << QList<int>{1, 1, 0} << +1;
    }
    void sortStateClicks()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, direction);
        SortState s;
        for (int c : clicks)
            s.click(c);
        QCOMPARE(s.column, clicks.last());
        QCOMPARE(s.direction, direction);
    }

    void rowTexts()
    {
        const QString path = m_tmp.path() + "/2/LumoDataFile(1).ldx";
        WorkSpec w;
        w.section = "2.1." + cp("а");
        w.attachment = QByteArray(300, 'z');
        writeWork(path, w);
        const std::optional<WorkRow> r = readWorkRow(m_config, path);
        QVERIFY(r);
        QCOMPARE(r->group, QByteArray("2"));
        // The code is put in brackets and followed by the section's name from the configuration.
        QCOMPARE(r->section, "(2.1." + cp("а") + ") " + cp("Астрономия"));
        QCOMPARE(r->participant, cp("ИВАНОВ Иван Иванович"));
        QCOMPARE(r->work, cp("Солнечные часы"));
        QCOMPARE(r->path, path);
    }

    void rowOfAWorkMissingFields()
    {
        const QString path = m_tmp.path() + "/bare.ldx";
        // Written by hand to get a work that has its level and one surname but no group, section
        // or title. Those cells must come out empty instead of the row being refused.
        writeFile(path, "[level]\r\nw\r\n[/level]\r\n[w]\r\n[data]\r\n[a1]\r\nSMITH\r\n[/a1]\r\n[/data]\r\n[/w]\r\n");
        const std::optional<WorkRow> r = readWorkRow(m_config, path);
        QVERIFY(r);
        QCOMPARE(r->group, QByteArray());
        QCOMPARE(r->section, QByteArray());
        QCOMPARE(r->participant, QByteArray("SMITH"));
        QCOMPARE(r->work, QByteArray());
        writeFile(path, schoolBytes());
        // Another level is different from missing fields: there is no row at all.
        QVERIFY(!readWorkRow(m_config, path));
    }

    void groupListReadsGroupFoldersOnly()
    {
        const QString base = m_tmp.path() + "/base/";
        writeWork(base + "info.ldx");             // directly in the base: never listed
        // Number 2 is written before number 1, so the expected order has to come from sorting.
        writeWork(base + "2/LumoDataFile(2).ldx");
        writeWork(base + "2/LumoDataFile(1).ldx");
        writeFile(base + "2/LumoDataFile(3).ldx", schoolBytes()); // no w: left out
        writeWork(base + "2/deeper/LumoDataFile(1).ldx");
        writeWork(base + "10/LumoDataFile(1).ldx");
        writeWork(base + "extra/x.ldx");          // any name counts for all groups
        writeWork(base + ".hidden/x.ldx");
        const auto paths = [](const QList<WorkRow> &rows) {
            QStringList p;
            for (const WorkRow &r : rows)
                p << r.path;
            return p;
        };
        QCOMPARE(paths(groupListRows(m_config, base, 2)),
                 (QStringList{base + "2/LumoDataFile(1).ldx", base + "2/LumoDataFile(2).ldx"}));
        // Group 0 means all group folders. They are ordered as text, so 10 comes before 2; hidden
        // folders and folders further down are left out.
        QCOMPARE(paths(groupListRows(m_config, base, 0)),
                 (QStringList{base + "10/LumoDataFile(1).ldx", base + "2/LumoDataFile(1).ldx",
                              base + "2/LumoDataFile(2).ldx", base + "extra/x.ldx"}));
        QVERIFY(groupListRows(m_config, base, 7).isEmpty());
    }

    void findNextParticipant_data()
    {
        QTest::addColumn<int>("firstSelected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("from the top") << -1 << "иван" << 0;
        // The search starts below the selected row: from 0 it passes ПЕТРОВ in row 1 and finds
        // ИВАНОВА in row 2. With -1 it starts at the top.
        QTest::newRow("below the first selected") << 0 << "иван" << 2;
        QTest::newRow("capitals typed") << -1 << "ПЕТР" << 1;
        // Unlike in sorting, letter case is ignored for Cyrillic too.
        QTest::newRow("in the work text") << -1 << "ЧАСЫ" << 2;
        QTest::newRow("latin folded") << -1 << "robot" << 1;
        // Row 0 ends in Иванович without a blank after it, so there is no match; trimming the text
        // would find that row.
        QTest::newRow("blanks kept") << -1 << "иванович " << -1;
        // The search does not wrap round to the rows above.
        QTest::newRow("nothing below") << 2 << "иван" << -1;
    }
    void findNextParticipant()
    {
        QFETCH(int, firstSelected);
        QFETCH(QString, text);
        QFETCH(int, expected);
        QList<WorkRow> rows = listOfSize<WorkRow>(3);
        rows[0].participant = cp("ИВАНОВ Иван Иванович");
        rows[1].participant = cp("ПЕТРОВ Пётр Петрович");
        rows[1].work = "Robot";
        rows[2].participant = cp("ИВАНОВА Анна Ивановна");
        rows[2].work = cp("Солнечные часы");
        QCOMPARE(FindNextParticipant(rows, firstSelected, cp1251::fromUnicode(text).value()), expected);
    }
};

QTEST_GUILESS_MAIN(TestWorkList)
#include "tst_worklist.moc"
