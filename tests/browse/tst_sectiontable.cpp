/*
 * Checks how configuration text becomes the section tables and the tree, and how tree positions
 * and codes lead back to sections. The usual path is from bytes to configuration lines, then to
 * the tables, then to the tree. Tests that look up positions or symposium numbers build the tree
 * first, from the same tables. Most expected values come from the built-in configuration, so a
 * change to its sections has to be repeated here.
 */
#include "config/sectiontable.h"
#include "config/builtin.h"
#include "store/cp1251.h"

#include <QtTest>

using namespace lumo;

namespace {

// Gives the Windows-1251 bytes of s, the form in which codes and captions are compared. The result
// is dereferenced without a check, so s may hold only characters that this code page has.
QByteArray cp(const QString &s)
{
    return *cp1251::fromUnicode(s);
}

ConfigLines builtin()
{
    return configLinesFromBytes(builtinConfigBytes());
}

// Takes the codes of one level in list order; children are not visited.
QList<QByteArray> codes(const QList<SectionNode> &nodes)
{
    QList<QByteArray> out;
    for (const SectionNode &n : nodes)
        out << n.code;
    return out;
}

// Returns a pointer into the given list, so the list must stay alive and unchanged while it is
// used. An absent code gives null, and tests that use the result at once rely on the code being in
// the configuration.
const SectionNode *root(const QList<SectionNode> &roots, const QByteArray &code)
{
    for (const SectionNode &n : roots)
        if (n.code == code)
            return &n;
    return nullptr;
}

} // namespace

class TestSectionTable : public QObject
{
    Q_OBJECT
private slots:
    void rootsFollowSymposiumNumbers()
    {
        const ConfigLines config = builtin();
        SectionTables t = parseSectionTables(config);
        const QList<SectionNode> roots = buildSectionTree(config, t);
        // 13 stands before 12 in the configuration; the tree goes by number; 15 is only a direction.
        QCOMPARE(codes(roots), (QList<QByteArray>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}));
        QCOMPARE(getNumbOfInd(t.symposiums, 12), 12);
        QCOMPARE(getNumbOfInd(t.symposiums, 13), 13);
        // 101 is the answer for a number without a symposium, one more than the highest number
        // allowed. 15 exists only as a direction, so it has no place in the tree and the next
        // lookup gives an empty code.
        QCOMPARE(getNumbOfInd(t.symposiums, 15), 101);
        QCOMPARE(selectedSectionCode(t, 15, 0), QByteArray());
    }

    void nodeTexts()
    {
        const ConfigLines config = builtin();
        SectionTables t = parseSectionTables(config);
        const QList<SectionNode> roots = buildSectionTree(config, t);
        const SectionNode *s1 = root(roots, "1");
        QVERIFY(s1);
        QCOMPARE(s1->text, cp(QStringLiteral("Симпозиум 1 /Инженерные науки в техносфере настоящего и будущего/")));
        // Section texts begin with a space, while symposium texts do not.
        QCOMPARE(s1->children.first().text, cp(QStringLiteral(" Секция 1.1 \"Современные физико-технические системы\"")));
        // An empty caption keeps its quotation marks.
        QCOMPARE(s1->children.at(5).text, cp(QStringLiteral(" Секция 1.6 \"\"")));
        // Direction codes show their captions alone.
        QCOMPARE(root(roots, "12")->text, cp(QStringLiteral("Конкурсы начальной школы")));
        QCOMPARE(root(roots, "14")->children.first().text, cp(QStringLiteral(" Мир техники (Техносфера настоящего и будущего)")));
        QVERIFY(root(roots, "13")->text.startsWith(cp(QStringLiteral("Симпозиум 13 /"))));
    }

    void childrenInConfigurationOrder()
    {
        const ConfigLines config = builtin();
        SectionTables t = parseSectionTables(config);
        const QList<SectionNode> roots = buildSectionTree(config, t);
        QCOMPARE(codes(root(roots, "14")->children),
                 (QList<QByteArray>{"14.1", "14.2", "14.3", "14.4", "14.5", "14.6", "14.7", "14.8", "14.11", "14.12", "14.9", "14.10"}));
        for (const char *c : {"7", "8", "9", "10", "11", "13"})
            QVERIFY2(root(roots, c)->children.isEmpty(), c);
        // Positions lead back to codes, letters included: root 2, child 2 is 2.1.а.
        QCOMPARE(selectedSectionCode(t, 2, 2), cp(QStringLiteral("2.1.а")));
        // Child positions count from 1, and 0 means the root itself, so 14 and 0 give "14".
        // Symposium 7 has no children, so position 1 under it gives an empty code.
        QCOMPARE(selectedSectionCode(t, 14, 9), QByteArray("14.11"));
        QCOMPARE(selectedSectionCode(t, 14, 0), QByteArray("14"));
        QCOMPARE(selectedSectionCode(t, 7, 1), QByteArray());
    }

    void descriptions()
    {
        const SectionTables t = parseSectionTables(builtin());
        const std::optional<Lines> d = sectionDescription(t.outer, cp(QStringLiteral("3.1.б")));
        QVERIFY(d && !d->isEmpty());
        QVERIFY(d->first().startsWith(cp(QStringLiteral("Теоретические вопросы математики"))));
        // A symposium code and an empty code give no value at all, which differs from a
        // description without lines.
        QVERIFY(!sectionDescription(t.outer, "3"));
        QVERIFY(!sectionDescription(t.outer, QByteArray()));
    }

    // A symposium covers its own code first and then its sections in configuration order, while a
    // section covers only itself. A code must match exactly, so "1.1" with a trailing space covers
    // nothing, and neither does a direction that has no symposium.
    void covered_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::newRow("symposium with sections") << QByteArray("1")
            << QList<QByteArray>{"1", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7"};
        QTest::newRow("symposium without sections") << QByteArray("7") << QList<QByteArray>{"7"};
        QTest::newRow("section") << QByteArray("2.2") << QList<QByteArray>{"2.2"};
        QTest::newRow("letter code") << cp(QStringLiteral("3.1.б")) << QList<QByteArray>{cp(QStringLiteral("3.1.б"))};
        QTest::newRow("letter symposium") << QByteArray("3")
            << QList<QByteArray>{"3", cp(QStringLiteral("3.1.а")), cp(QStringLiteral("3.1.б")), "3.2", "3.3"};
        QTest::newRow("direction without symposium") << QByteArray("15") << QList<QByteArray>{};
        QTest::newRow("unknown") << QByteArray("1.99") << QList<QByteArray>{};
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("no prefix match") << QByteArray("1.1 ") << QList<QByteArray>{};
    }
    void covered()
    {
        QFETCH(QByteArray, code);
        QFETCH(QList<QByteArray>, expected);
        QCOMPARE(CoveredSections(builtin(), code), expected);
    }

    void linesOutsideTheTableArePassedOver()
    {
        // Symposium numbers run from 1 to 100. The lines with 0, 101, a number too big for an
        // integer, letters, an empty number or no closing bracket are passed over, as is the
        // repeated opening tag. That leaves 5, whose outer spaces are dropped, and 100.
        QByteArray text = "[symposyoms]\r\n[symposyoms]\r\n"
                          "[0]Zero\r\n[101]Too far\r\n[99999999999999999999]Huge\r\n[abc]Letters\r\n[]Empty\r\n"
                          "[3\r\nno bracket\r\n  [5]Five  \r\n[100]Hundred\r\n[/symposyoms]\r\n[sections]\r\n"
                          "[0.1]zero\r\n[101.1]far\r\n[x.1]letter\r\n[100.1]last\r\n";
        // 105 sections are written for symposium 5, five more than it can keep.
        for (int k = 1; k <= 105; ++k)
            text += "[5." + QByteArray::number(k) + "]s" + QByteArray::number(k) + "\r\n";
        text += "[/sections]\r\n[/symposyoms]\r\n";
        const ConfigLines config = configLinesFromBytes(text);
        SectionTables t = parseSectionTables(config);
        const QList<SectionNode> roots = buildSectionTree(config, t);
        QCOMPARE(codes(roots), (QList<QByteArray>{"5", "100"}));
        QCOMPARE(roots[0].text, cp(QStringLiteral("Симпозиум 5 /Five/")));
        // A symposium keeps at most 100 sections; the rest are passed over.
        QCOMPARE(roots[0].children.size(), 100);
        QCOMPARE(roots[0].children.last().code, QByteArray("5.100"));
        QCOMPARE(codes(roots[1].children), (QList<QByteArray>{"100.1"}));
        // The 100 sections that were kept plus the symposium's own code make 101.
        QCOMPARE(CoveredSections(config, "5").size(), 101);
        QCOMPARE(CoveredSections(config, "0"), QList<QByteArray>{});
        QCOMPARE(CoveredSections(config, "101.1"), QList<QByteArray>{});
        // Child 101 lies past the 100 that are kept, so the code is empty.
        QCOMPARE(selectedSectionCode(t, 1, 101), QByteArray());
    }

    // A configuration without the symposium block is not an error: the tree and the covered codes
    // are empty, and each number looked up gives 101.
    void configurationWithoutSymposiums()
    {
        const ConfigLines config = configLinesFromBytes("[groups]\r\n[/groups]\r\n");
        SectionTables t = parseSectionTables(config);
        QVERIFY(buildSectionTree(config, t).isEmpty());
        QCOMPARE(getNumbOfInd(t.symposiums, 1), 101);
        QVERIFY(CoveredSections(config, "1").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSectionTable)
#include "tst_sectiontable.moc"
