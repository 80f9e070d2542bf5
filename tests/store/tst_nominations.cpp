/*
 * Checks the entries that keep a diploma, a score and a youth mark for a work in a comments file
 * in the base folder. An entry is a line of the form KEY=diploma;score;young, with the key
 * computed from the bytes of the work file, so reading or writing one starts from the work's
 * content and not from its name. ParseNomination turns a stored value into a record and
 * NominationText gives the Windows-1251 text to show, both with a locale for the decimal
 * separator. init() sets up the shared paths and files again before each test, so no entry carries
 * over.
 */
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/nominations.h"
#include "store/qtcompat.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

using lumo::test::cp;
using lumo::test::writeFile;
using lumo::test::readFile;

namespace {

// Locales are passed in explicitly so that the expected texts do not depend on the machine's
// settings. Russian writes 7,5 where C writes 7.5.
const QLocale kRussian(QLocale::Russian, QLocale::Russia);
const QLocale kC = QLocale::c();

} // namespace

Q_DECLARE_METATYPE(QLocale)

class TestNominations : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ends in a separator, so names are appended directly; tests of the bare form cut it off.
    QString m_base;
    QString m_work;

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one. The
    // work is rewritten as well as the comments file removed, because a test that changed its
    // bytes would have changed its key.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.path() + QStringLiteral("/base/");
        QVERIFY(QDir().mkpath(m_base + QStringLiteral("1")));
        m_work = m_base + QStringLiteral("1/LumoDataFile(1).ldx");
        writeFile(m_work, "[level]\r\nw\r\n[/level]\r\n[w]\r\n[/w]\r\n");
        QFile::remove(m_base + kCommentsFileName);
    }

    void contentKey_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("key");
        // An empty file has a key too. Keys are 32 hexadecimal digits in capitals.
        QTest::newRow("empty") << QByteArray() << QByteArray("D41D8CD98F00B204E9800998ECF8427E");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983CD24FB0D6963F7D28E17F72");
    }
    void contentKey()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, key);
        const QString path = m_dir.filePath(QStringLiteral("k.ldx"));
        writeFile(path, content);
        QCOMPARE(ContentKey(path), key);
    }

    void contentKeyOfMissingFileFails()
    {
        // A missing file is an error here, whereas reading or writing a nomination for one passes
        // quietly, as missingFilesReadAsNothing shows.
        QVERIFY_THROWS_EXCEPTION(IoError, ContentKey(m_dir.filePath(QStringLiteral("none.ldx"))));
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("diploma");
        QTest::addColumn<double>("score");
        QTest::addColumn<bool>("young");
        // An empty value is valid and means three zeros, so what ReadNomination gives for a work
        // without an entry can be parsed as it is.
        QTest::newRow("empty") << QByteArray() << kRussian << true << 0 << 0.0 << false;
        QTest::newRow("0;0;0") << QByteArray("0;0;0") << kRussian << true << 0 << 0.0 << false;
        QTest::newRow("russian comma") << QByteArray("2;7,5;0") << kRussian << true << 2 << 7.5 << false;
        // Written on a computer with the other decimal separator: still whole.
        QTest::newRow("point under russian") << QByteArray("2;7.5;1") << kRussian << true << 2 << 7.5 << true;
        QTest::newRow("point under C") << QByteArray("2;7.5;1") << kC << true << 2 << 7.5 << true;
        // C uses the comma to group thousands, but here it has to count as the decimal separator:
        // 1,5 is 1.5, not 15.
        QTest::newRow("comma under C") << QByteArray("3;1,5;1") << kC << true << 3 << 1.5 << true;
        // Either separator is accepted, but not both in one number.
        QTest::newRow("both separators") << QByteArray("2;1,5.0;0") << kC << false << 0 << 0.0 << false;
        QTest::newRow("negative") << QByteArray("0;-2;0") << kRussian << true << 0 << -2.0 << false;
        // The third part counts as set unless it is empty or 0.
        QTest::newRow("young any text") << QByteArray("1;3;yes") << kRussian << true << 1 << 3.0 << true;
        QTest::newRow("young empty") << QByteArray("1;3;") << kRussian << true << 1 << 3.0 << false;
        // A diploma out of range voids the whole value: the score 1 is dropped too, and the record
        // comes back as zeros.
        QTest::newRow("diploma 5") << QByteArray("5;1;0") << kRussian << false << 0 << 0.0 << false;
        QTest::newRow("diploma -1") << QByteArray("-1;1;0") << kRussian << false << 0 << 0.0 << false;
        QTest::newRow("diploma text") << QByteArray("x;1;0") << kRussian << false << 0 << 0.0 << false;
        QTest::newRow("one separator") << QByteArray("1;1") << kRussian << false << 0 << 0.0 << false;
        QTest::newRow("score text") << QByteArray("1;abc;0") << kRussian << false << 0 << 0.0 << false;
        QTest::newRow("score empty") << QByteArray("1;;0") << kRussian << false << 0 << 0.0 << false;
        // Number parsers often accept nan, and a NaN does not even equal itself, so it must not
        // get in as a score.
        QTest::newRow("score nan") << QByteArray("1;nan;0") << kC << false << 0 << 0.0 << false;
    }
    void parse()
    {
        QFETCH(QByteArray, value);
        QFETCH(QLocale, locale);
        QFETCH(bool, valid);
        // Starts as the opposite of the expected answer, so the test fails if ParseNomination
        // leaves it untouched.
        bool ok = !valid;
        const NominationRecord r = ParseNomination(value, locale, &ok);
        QCOMPARE(ok, valid);
        QFETCH(int, diploma);
        QFETCH(double, score);
        QFETCH(bool, young);
        QCOMPARE(r.diploma, diploma);
        QCOMPARE(r.score, score);
        QCOMPARE(r.young, young);
    }

    void text_data()
    {
        QTest::addColumn<int>("diploma");
        QTest::addColumn<double>("score");
        QTest::addColumn<bool>("young");
        QTest::addColumn<QString>("text");
        // Three zeros show no text at all. Once one part is set the full form appears, which is
        // why youth alone still has "Нет (0)" in front.
        QTest::newRow("nothing") << 0 << 0.0 << false << QString();
        QTest::newRow("points only") << 0 << 3.0 << false << QStringLiteral("Нет (3)");
        QTest::newRow("second, half points") << 2 << 7.5 << false << QStringLiteral("II (7,5)");
        QTest::newRow("youth alone") << 0 << 0.0 << true << QStringLiteral("Нет (0) + ДМЖ");
        QTest::newRow("first and youth") << 1 << 0.0 << true << QStringLiteral("I (0) + ДМЖ");
        QTest::newRow("negative") << 0 << -2.0 << false << QStringLiteral("Нет (-2)");
        QTest::newRow("certificate") << 4 << 10.0 << false << QStringLiteral("ГР (10)");
    }
    void text()
    {
        QFETCH(int, diploma);
        QFETCH(double, score);
        QFETCH(bool, young);
        QFETCH(QString, text);
        const NominationRecord r{diploma, score, young};
        // The text comes back as Windows-1251 bytes and is decoded before it is compared.
        QCOMPARE(cp1251::toUnicode(NominationText(r, kRussian)), text);
    }

    void score_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("half ru") << 7.5 << kRussian << QStringLiteral("7,5");
        QTest::newRow("half C") << 7.5 << kC << QStringLiteral("7.5");
        // Russian number formatting puts separators between thousands by default; a score must
        // come out without them.
        QTest::newRow("no grouping") << 1234567.25 << kRussian << QStringLiteral("1234567,25");
        // As a double, 0.1 + 0.2 is 0.30000000000000004. Rounding to 15 significant digits drops
        // the tail and leaves 0.3.
        QTest::newRow("15 digits") << 0.1 + 0.2 << kC << QStringLiteral("0.3");
        QTest::newRow("third") << 1.0 / 3 << kRussian << QStringLiteral("0,333333333333333");
        // The sign of a negative zero must not show as "-0".
        QTest::newRow("minus zero") << -0.0 << kC << QStringLiteral("0");
        QTest::newRow("whole") << 100.0 << kRussian << QStringLiteral("100");
    }
    void score()
    {
        QFETCH(double, score);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(formatScore(score, locale), text);
        const std::optional<double> back = parseScore(text, locale);
        QVERIFY(back);
        // Texts are compared, not numbers: 0,333333333333333 reads back slightly smaller than 1.0
        // / 3 but formats to the same digits.
        QCOMPARE(formatScore(*back, locale), text);
    }

    void neverNominated()
    {
        // init() has removed the comments file, so this covers a missing file as well as a missing
        // entry.
        QCOMPARE(ReadNomination(m_base, m_work), QByteArray());
        QCOMPARE(NominationText(m_base, m_work, kRussian), QByteArray());
    }

    void unchangedConfirmationStoresZeros()
    {
        // A record of zeros is stored as a real entry, although its text is as empty as that of a
        // work never nominated.
        WriteNomination(m_base, m_work, nominationValue(NominationRecord{}, kRussian));
        QCOMPARE(readFile(m_base + kCommentsFileName), ContentKey(m_work) + "=0;0;0\r\n");
        QCOMPARE(NominationText(m_base, m_work, kRussian), QByteArray());
    }

    void writeReplacesOnlyItsLineAndFindsLowerCaseKeys()
    {
        const QByteArray key = ContentKey(m_work);
        // The entry sought has its key in small letters and follows a line without "=", which must
        // neither end the search nor get lost.
        const QByteArray before = "00000000000000000000000000000000=1;1;0\r\n"
                                  "no separator line\r\n"
                                  + key.toLower() + "=2;7,5;0\r\n"
                                  "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF=3;2;1\r\n";
        writeFile(m_base + kCommentsFileName, before);
        QCOMPARE(ReadNomination(m_base, m_work), QByteArray("2;7,5;0"));
        QCOMPARE(cp1251::toUnicode(NominationText(m_base, m_work, kRussian)), QStringLiteral("II (7,5)"));

        // The folder may come without its separator.
        QString folder = m_base;
        folder.chop(1);
        WriteNomination(folder, m_work, "4;10;1");
        // The entry keeps its place between its neighbours, and its key comes back in capitals.
        QCOMPARE(readFile(m_base + kCommentsFileName),
                 QByteArray("00000000000000000000000000000000=1;1;0\r\n"
                            "no separator line\r\n")
                     + key + "=4;10;1\r\n"
                     "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF=3;2;1\r\n");
    }

    void rewriteKeepsEveryOtherEntry_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("CR only") << QByteArray() << QByteArray("\r");
        QTest::newRow("LF only") << QByteArray() << QByteArray("\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") << QByteArray("\r\n");
        // Removing just one mark would leave three bytes stuck to the first key, which then would
        // not match.
        QTest::newRow("two byte-order marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") << QByteArray("\r\n");
    }
    void rewriteKeepsEveryOtherEntry()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, lineEnd);
        const QByteArray key = ContentKey(m_work);
        // The entry to replace stands first and last, so that a mark or a lone CR
        // next to it would hide it or merge its neighbours into it.
        const QList<QByteArray> others = {"00000000000000000000000000000000=1;1;0", QByteArray("odd\0line", 8),
                                          "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF=3;2,5;1"};
        // The odd line among the others has a zero byte in the middle, so entries must be carried
        // over by length and not as C strings.
        for (bool first : {true, false}) {
            QList<QByteArray> lines = others;
            lines.insert(first ? 0 : lines.size(), key + "=2;7,5;0");
            // join puts nothing after the last line, so an entry standing there must be found
            // without a line end.
            writeFile(m_base + kCommentsFileName, prefix + lines.join(lineEnd));
            QCOMPARE(ReadNomination(m_base, m_work), QByteArray("2;7,5;0"));
            WriteNomination(m_base, m_work, "4;10;1");
            // The insertion made the list one longer: the entry went in at index 3 when size() was
            // 3, and is now at size() - 1 = 3.
            lines[first ? 0 : lines.size() - 1] = key + "=4;10;1";
            // Whatever the input used, the rewritten file has CR LF after each line, the last
            // included, and no mark in front.
            QCOMPARE(readFile(m_base + kCommentsFileName), lines.join("\r\n") + "\r\n");
        }
    }

    void keyFollowsContent()
    {
        WriteNomination(m_base, m_work, "1;5;0");
        const QByteArray original = readFile(m_work);
        // One more byte makes another key, so the entry no longer applies. It stays in the file
        // and fits again once the old bytes are back.
        writeFile(m_work, original + "x");
        QCOMPARE(NominationText(m_base, m_work, kRussian), QByteArray());
        writeFile(m_work, original);
        QCOMPARE(cp1251::toUnicode(NominationText(m_base, m_work, kRussian)), QStringLiteral("I (5)"));
        // The same bytes under another name share the entry.
        const QString moved = m_base + QStringLiteral("1/LumoDataFile(2).ldx");
        writeFile(moved, original);
        QCOMPARE(ReadNomination(m_base, moved), QByteArray("1;5;0"));
    }

    void missingFilesReadAsNothing()
    {
        // Without the work's bytes there is no key, so the call does nothing: it does not throw
        // and does not create a comments file.
        WriteNomination(m_base, m_work + QStringLiteral(".gone"), "1;1;0");
        QVERIFY(!QFile::exists(m_base + kCommentsFileName));
        WriteNomination(m_base, m_work, "1;1;0");
        QCOMPARE(ReadNomination(m_base, m_work + QStringLiteral(".gone")), QByteArray());
        // Here the work exists but the folder given has no comments file.
        QCOMPARE(ReadNomination(m_dir.path(), m_work), QByteArray());
    }

    void unreadableValueStaysUntilReplaced()
    {
        const QByteArray key = ContentKey(m_work);
        writeFile(m_base + kCommentsFileName, key + "=II;seven;0\r\n");
        // ReadNomination hands back the stored bytes unparsed. Only NominationText has to
        // understand them, and it answers with nothing.
        QCOMPARE(ReadNomination(m_base, m_work), QByteArray("II;seven;0"));
        QCOMPARE(NominationText(m_base, m_work, kRussian), QByteArray());
        // Showing a value must not rewrite the file, so an entry that cannot be parsed is not lost
        // by looking at it.
        QCOMPARE(readFile(m_base + kCommentsFileName), key + "=II;seven;0\r\n");
        WriteNomination(m_base, m_work, "3;1;0");
        QCOMPARE(readFile(m_base + kCommentsFileName), key + "=3;1;0\r\n");
    }

    void readOnlyCommentsFileFails()
    {
        const QString comments = m_base + kCommentsFileName;
        writeFile(comments, "A=1;1;0\r\n");
        QFile::setPermissions(comments, QFile::ReadOwner | QFile::ReadUser);
        // On Unix, renaming a new file over this one would need only a writable folder, so the
        // write has to respect the permission of the file itself and leave its content alone.
        QVERIFY_THROWS_EXCEPTION(IoError, WriteNomination(m_base, m_work, "1;1;0"));
        QFile::setPermissions(comments, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(readFile(comments), QByteArray("A=1;1;0\r\n"));
    }
};

// Runs on QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestNominations)
#include "tst_nominations.moc"
