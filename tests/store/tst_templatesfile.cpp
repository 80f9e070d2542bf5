/*
 * Drives TemplatesFile against a real file in a temporary directory and compares both the loaded
 * list and the exact bytes on disk. The file holds an index of name and id line pairs between
 * [templates] tags, then a tagged section with the text for each id. In a file that has an index,
 * add works its entry in among the existing lines, while save and remove write the file afresh
 * from the loaded list. Some tests load a second object from the same path, to see what the
 * written file says on its own.
 */
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/qtcompat.h"
#include "store/templatesfile.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

using lumo::test::cp;
using lumo::test::writeFile;
using lumo::test::readFile;

namespace {

} // namespace

class TestTemplatesFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set again by init before each test; the directory itself is shared by all tests of the run.
    QString m_path;

private slots:
    // Qt Test calls this before each test function and each data row, so removing the file here
    // keeps one case from loading what another wrote.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(kTemplatesFileName);
        QFile::remove(m_path);
    }

    void addWithoutFileCreatesIt()
    {
        TemplatesFile store(m_path);
        store.load();
        QCOMPARE(store.count(), 0);
        // The text loses its blanks and line breaks at both ends before it is stored. The result 0
        // is the position of the new template in the list, not the number in its id.
        QCOMPARE(store.add(cp(QStringLiteral("Список")), cp(QStringLiteral("\r\n  <жирный>x  \r\n\r\n"))), 0);
        QCOMPARE(readFile(m_path), cp(QStringLiteral("[templates]\r\nСписок\r\nt0\r\n[/templates]\r\n[t0]\r\n<жирный>x\r\n[/t0]\r\n")));
        QCOMPARE(store.ids(), QList<QByteArray>{"t0"});
        QCOMPARE(store.text(0), std::optional<QByteArray>(cp(QStringLiteral("<жирный>x"))));
    }

    void addOverwritesFileWithoutIndex()
    {
        // The old content has no [templates] index, so add does not keep it: the whole file is
        // replaced, and [other] is gone.
        writeFile(m_path, "[other]\r\nx\r\n[/other]\r\n");
        TemplatesFile store(m_path);
        store.load();
        store.add("A", "");
        // An empty template is one empty line.
        QCOMPARE(readFile(m_path), QByteArray("[templates]\r\nA\r\nt0\r\n[/templates]\r\n[t0]\r\n\r\n[/t0]\r\n"));
        // An empty text still comes back as a value, so it can be told apart from a template whose
        // text is not found.
        QCOMPARE(store.text(0), std::optional<QByteArray>(""));
    }

    void addReusesTheFirstFreeId()
    {
        // Ids t0 and t2 are taken, so the new template gets t1, the lowest free number. It still
        // goes last in the list and in the index, hence position 2, but its section is written
        // directly after the index, ahead of the older sections, which stay as they were.
        writeFile(m_path, "[templates]\r\nA\r\nt0\r\nC\r\nt2\r\n[/templates]\r\n"
                          "[t0]\r\na\r\n[/t0]\r\n[t2]\r\nc1\r\nc2\r\n[/t2]\r\n");
        TemplatesFile store(m_path);
        store.load();
        QCOMPARE(store.names(), (QList<QByteArray>{"A", "C"}));
        QCOMPARE(store.add("B", "b"), 2);
        QCOMPARE(store.ids(), (QList<QByteArray>{"t0", "t2", "t1"}));
        QCOMPARE(readFile(m_path), QByteArray("[templates]\r\nA\r\nt0\r\nC\r\nt2\r\nB\r\nt1\r\n[/templates]\r\n"
                                              "[t1]\r\nb\r\n[/t1]\r\n[t0]\r\na\r\n[/t0]\r\n[t2]\r\nc1\r\nc2\r\n[/t2]\r\n"));
    }

    void oddIndexLineIsDropped()
    {
        // Five lines stand in the index: two full pairs and one left over. If the leftover stayed,
        // appending N and its id would make N the id of a template called stray, and the real id
        // would be left without a partner.
        writeFile(m_path, "[templates]\r\nA\r\nt0\r\nB\r\nt1\r\nstray\r\n[/templates]\r\n"
                          "[t0]\r\na\r\n[/t0]\r\n[t1]\r\nb\r\n[/t1]\r\n");
        TemplatesFile store(m_path);
        store.load();
        QCOMPARE(store.names(), (QList<QByteArray>{"A", "B"}));
        // The stray line must not pair up with the new name.
        store.add("N", "n");
        TemplatesFile again(m_path);
        again.load();
        QCOMPARE(again.names(), (QList<QByteArray>{"A", "B", "N"}));
        QCOMPARE(again.text(2), std::optional<QByteArray>("n"));
    }

    // A pair whose id has no section is not listed after load, yet its lines survive an add. They
    // vanish only when save writes the index from the loaded list.
    void pairWithoutSectionIsSkippedKeptByAddGoneAfterSave()
    {
        writeFile(m_path, "[templates]\r\nA\r\nt0\r\nLost\r\nt1\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n");
        TemplatesFile store(m_path);
        store.load();
        QCOMPARE(store.names(), QList<QByteArray>{"A"});
        store.add("B", "b");
        // t1 still names the lost entry in the index: the new one takes t2.
        QCOMPARE(store.ids(), (QList<QByteArray>{"t0", "t2"}));
        QVERIFY(readFile(m_path).startsWith("[templates]\r\nA\r\nt0\r\nLost\r\nt1\r\nB\r\nt2\r\n[/templates]\r\n"));
        // Loading again on the same object replaces the list; it does not append to it. Lost is
        // still in the index here and is still skipped.
        store.load();
        QCOMPARE(store.names(), (QList<QByteArray>{"A", "B"}));
        store.save(0, "a2");
        QCOMPARE(readFile(m_path), QByteArray("[templates]\r\nA\r\nt0\r\nB\r\nt2\r\n[/templates]\r\n"
                                              "[t0]\r\na2\r\n[/t0]\r\n[t2]\r\nb\r\n[/t2]\r\n"));
    }

    void addKeepsTheIndexLinesAsTheyStand()
    {
        // Blanks before the first name, and a lost entry whose id is a control character.
        writeFile(m_path, "[templates]\r\n  A\r\nt0\r\nLost\r\n\x01\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n");
        TemplatesFile store(m_path);
        store.load();
        store.add("B", "b");
        QVERIFY(readFile(m_path).startsWith("[templates]\r\n  A\r\nt0\r\nLost\r\n\x01\r\nB\r\nt1\r\n[/templates]\r\n"));
        TemplatesFile again(m_path);
        again.load();
        // Names keep their leading blanks, unlike texts, which are trimmed when stored.
        QCOMPARE(again.names(), (QList<QByteArray>{"  A", "B"}));
        QCOMPARE(again.text(0), std::optional<QByteArray>("a"));
        QCOMPARE(again.text(1), std::optional<QByteArray>("b"));
    }

    void addTakesNoIdThatDiffersOnlyInLetterCase()
    {
        // Tags match without regard to letter case, so a new t0 would share the section of T0. T1
        // is blocked as well, although it has no section, because the index still names it. The
        // first free id is therefore t2.
        writeFile(m_path, "[templates]\r\nA\r\nT0\r\nLost\r\nT1\r\n[/templates]\r\n[T0]\r\na\r\n[/T0]\r\n");
        TemplatesFile store(m_path);
        store.load();
        store.add("B", "b");
        TemplatesFile again(m_path);
        again.load();
        QCOMPARE(again.names(), (QList<QByteArray>{"A", "B"}));
        QCOMPARE(again.ids(), (QList<QByteArray>{"T0", "t2"}));
    }

    void saveTrimsTheSelectedText()
    {
        writeFile(m_path, "[templates]\r\nA\r\nt0\r\nB\r\nt1\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n[t1]\r\n  b  \r\n[/t1]\r\n");
        TemplatesFile store(m_path);
        store.load();
        // Only the two ends are trimmed: the line break between the two lines stays. The other
        // template must come through the rewrite unchanged.
        store.save(1, "\r\n\r\n  line 1\r\nline 2   \r\n");
        QCOMPARE(store.text(1), std::optional<QByteArray>("line 1\r\nline 2"));
        QCOMPARE(readFile(m_path), QByteArray("[templates]\r\nA\r\nt0\r\nB\r\nt1\r\n[/templates]\r\n"
                                              "[t0]\r\na\r\n[/t0]\r\n[t1]\r\nline 1\r\nline 2\r\n[/t1]\r\n"));
    }

    void deleteLastLeavesBareIndexAndAddStartsAtT0()
    {
        writeFile(m_path, "[templates]\r\nA\r\nt3\r\n[/templates]\r\n[t3]\r\na\r\n[/t3]\r\n");
        TemplatesFile store(m_path);
        store.load();
        store.remove(0);
        QCOMPARE(store.count(), 0);
        // Removing the last template leaves the file in place with an empty index. That is still a
        // valid index, so the next add fills it, and numbering starts from t0 again because t3 is
        // no longer in use.
        QCOMPARE(readFile(m_path), QByteArray("[templates]\r\n[/templates]\r\n"));
        store.add("B", "b");
        QCOMPARE(store.ids(), QList<QByteArray>{"t0"});
        QCOMPARE(readFile(m_path), QByteArray("[templates]\r\nB\r\nt0\r\n[/templates]\r\n[t0]\r\nb\r\n[/t0]\r\n"));
    }

    void deleteKeepsTheOthersInOrder()
    {
        // The sections stand in the order t2, t0, t1, unlike the index. After remove they follow
        // the index order, t0 then t2, since the file is written from the list.
        writeFile(m_path, "[templates]\r\nA\r\nt0\r\nB\r\nt1\r\nC\r\nt2\r\n[/templates]\r\n"
                          "[t2]\r\nc\r\n[/t2]\r\n[t0]\r\na\r\n[/t0]\r\n[t1]\r\nb\r\n[/t1]\r\n");
        TemplatesFile store(m_path);
        store.load();
        store.remove(1);
        QCOMPARE(store.names(), (QList<QByteArray>{"A", "C"}));
        QCOMPARE(readFile(m_path), QByteArray("[templates]\r\nA\r\nt0\r\nC\r\nt2\r\n[/templates]\r\n"
                                              "[t0]\r\na\r\n[/t0]\r\n[t2]\r\nc\r\n[/t2]\r\n"));
    }

    // Load accepts a bare CR or LF as line end and skips a UTF-8 byte-order mark; save then writes
    // CRLF throughout and no mark.
    void changeKeepsTheOtherTemplates_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("CR only") << QByteArray() << QByteArray("\r");
        QTest::newRow("LF only") << QByteArray() << QByteArray("\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") << QByteArray("\r\n");
    }
    void changeKeepsTheOtherTemplates()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, lineEnd);
        // The zero byte inside the text needs the explicit length 5, as a plain literal would end
        // at it. The sizes 86 and 12 below serve the same purpose and must be recounted when those
        // literals change.
        const QList<QByteArray> lines = {"[templates]", "A", "t0", "B", "t1", "[/templates]", "[t0]", "a",
                                         "[/t0]", "[t1]", QByteArray("b\0one", 5), "b two", "[/t1]"};
        writeFile(m_path, prefix + lines.join(lineEnd) + lineEnd);
        TemplatesFile store(m_path);
        store.load();
        QCOMPARE(store.names(), (QList<QByteArray>{"A", "B"}));
        store.save(0, "new");
        QCOMPARE(readFile(m_path), QByteArray("[templates]\r\nA\r\nt0\r\nB\r\nt1\r\n[/templates]\r\n"
                                              "[t0]\r\nnew\r\n[/t0]\r\n[t1]\r\nb\0one\r\nb two\r\n[/t1]\r\n", 86));
        // The new section is placed ahead of the older ones and moves them within the file, so the
        // text of B is read again afterwards to prove that it is still found.
        QCOMPARE(store.add("C", "c"), 2);
        QCOMPARE(store.text(1).value_or("(none)"), QByteArray("b\0one\r\nb two", 12));
    }

    // The sections are found for all templates in one pass; each must be the one the tag
    // rules find for it alone, in odd files too.
    void sectionsFollowTheTagRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("names");
        // The index names three ids, the last being /x. Only the final row has a section for it,
        // so C is missing from the expected names in the others.
        const QByteArray index = "[templates]\r\nA\r\nt0\r\nB\r\nt1\r\nC\r\n/x\r\n[/templates]\r\n";
        const QByteArray last = "[t1]\r\nb\r\n[/t1]\r\n";
        QTest::newRow("nested same name") << index + "[t0]\r\n[t0]\r\nin\r\n[/t0]\r\nout\r\n[/t0]\r\n" + last
                                          << QList<QByteArray>{"A", "B"};
        QTest::newRow("closing first") << index + "[/t0]\r\n[t0]\r\na\r\n[/t0]\r\n" + last << QList<QByteArray>{"A", "B"};
        QTest::newRow("first opening unclosed") << index + "[t0]\r\nx\r\n" + last + "[t0]\r\ny\r\n[/t0]\r\n"
                                                << QList<QByteArray>{"A", "B"};
        // An opening tag without a closing one makes no section, so A is dropped, while t1, which
        // comes after that open tag, is still found.
        QTest::newRow("never closed") << index + "[t0]\r\nx\r\n" + last << QList<QByteArray>{"B"};
        QTest::newRow("case and blanks") << index + "  [T0] \r\na\r\n\t[/t0]\r\n" + last << QList<QByteArray>{"A", "B"};
        // For the id /x the opening tag is [/x], which looks like the closing tag of x, and the
        // closing tag is [//X]. A has no section in this row.
        QTest::newRow("id with a slash") << index + last + "[/x]\r\nq\r\n[//X]\r\n" << QList<QByteArray>{"B", "C"};
    }
    void sectionsFollowTheTagRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, names);
        writeFile(m_path, bytes);
        TemplatesFile store(m_path);
        store.load();
        QCOMPARE(store.names(), names);
        QList<QByteArray> before;
        // The texts are collected before save, because save rewrites the file and the later reads
        // must be compared with what stood there first.
        for (int i = 0; i < store.count(); ++i)
            before << store.text(i).value_or("(none)");
        // The last one changes: every other text comes out of the one-pass sections.
        store.save(store.count() - 1, "new");
        before.last() = "new";
        for (int i = 0; i < store.count(); ++i)
            QCOMPARE(store.text(i).value_or("(none)"), before[i]);
    }

    void readOnlyFileFailsAndChangesNothing()
    {
        const QByteArray before = "[templates]\r\nA\r\nt0\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n";
        writeFile(m_path, before);
        // Loading needs only read access. Each of the three changes has to throw IoError when the
        // file cannot be written.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadUser);
        TemplatesFile store(m_path);
        store.load();
        QVERIFY_THROWS_EXCEPTION(IoError, store.add("B", "b"));
        QVERIFY_THROWS_EXCEPTION(IoError, store.remove(0));
        QVERIFY_THROWS_EXCEPTION(IoError, store.save(0, "x"));
        // Write access is restored before the comparisons, since a failed one leaves the test at
        // once and would leave a read-only file for the next init to remove.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        // A failed change must not show in memory either: the list still holds A alone, with
        // neither B added nor A removed.
        QCOMPARE(store.names(), QList<QByteArray>{"A"});
        QCOMPARE(readFile(m_path), before);
    }

    // A line is reserved when it reads as one of the file's own tags: templates, or t followed by
    // a number, opening or closing, in either letter case and with blanks around. Anything after
    // the bracket makes it ordinary text, and so does a t without a number.
    void reservedLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("reserved");
        QTest::newRow("index") << QByteArray("[templates]") << true;
        QTest::newRow("index end, blanks, case") << QByteArray("  [/Templates] ") << true;
        QTest::newRow("section") << QByteArray("[t12]") << true;
        QTest::newRow("section end") << QByteArray("[/T0]") << true;
        QTest::newRow("citation") << QByteArray("[1]") << false;
        QTest::newRow("bare t") << QByteArray("[t]") << false;
        QTest::newRow("text after") << QByteArray("[t1] x") << false;
        QTest::newRow("template tag") << QByteArray("<b>") << false;
    }
    void reservedLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, reserved);
        QCOMPARE(TemplatesFile::isReservedLine(line), reserved);
    }
};

QTEST_GUILESS_MAIN(TestTemplatesFile)
#include "tst_templatesfile.moc"
