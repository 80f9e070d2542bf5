/*
 * Checks the search for tag blocks in lists of lines and in files, together with the line reader
 * below it. A table of edge cases and thousands of generated texts are run against a plain
 * reference search, and file results are compared with results on the same lines in memory.
 * layOut() turns one list of lines into the different file layouts, so that a wrong answer can be
 * put down to the layout. Other tests cover long lines, buffer edges, files cut into pieces and
 * the digest taken while reading. The tests share one temporary folder and overwrite the same file
 * in it, so each writes its own content first.
 */
#include "store/errors.h"
#include "store/linereader.h"
#include "store/qtcompat.h"
#include "store/tagged.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace lumo;
using lumo::test::writeFile;

namespace lumo {
// Lets QCOMPARE print both ranges when they differ. It has to stand in the namespace of TagRange
// to be found by argument-dependent lookup, and Qt Test frees the result with delete[], which fits
// qstrdup.
char *toString(const TagRange &r)
{
    return qstrdup((QByteArray::number(r.first) + ", " + QByteArray::number(r.last)).constData());
}
} // namespace lumo

namespace {

// How the lines reach the primitives.
enum class Source { Memory, FileCrLf, FileLf, FileNoFinalBreak };

const char *sourceName(Source s)
{
    switch (s) {
    case Source::Memory: return "memory";
    case Source::FileCrLf: return "crlf";
    case Source::FileLf: return "lf";
    case Source::FileNoFinalBreak: return "nofinal";
    }
    return "";
}

// With FileNoFinalBreak the last line gets no break: "a", "b" becomes "a\r\nb". An empty last line
// then disappears, as "a", "" becomes "a\r\n", which reads back as one line.
QByteArray layOut(const Lines &lines, Source s)
{
    const QByteArray brk = s == Source::FileLf ? "\n" : "\r\n";
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (s != Source::FileNoFinalBreak || i + 1 < lines.size())
            out += brk;
    }
    return out;
}

// The search exactly as the format describes it: one scan with a depth counter, and a
// fresh search after an opening line that stays unclosed.
bool isTagLine(const QByteArray &line, const QByteArray &tagText)
{
    // Trims every byte below 0x21 at both ends, so tabs and control bytes go but 0x7F stays. The
    // cast to uchar matters: with a signed char, bytes from 0x80 up would be negative and be
    // trimmed too.
    Index b = 0, e = line.size();
    while (b < e && uchar(line[b]) < 0x21)
        ++b;
    while (e > b && uchar(line[e - 1]) < 0x21)
        --e;
    QByteArray t = line.mid(b, e - b);
    // Lowers A to Z only, so Cyrillic letters in another case do not match. tagText has to arrive
    // in lower case already.
    for (char &c : t)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return t == tagText;
}

// Limits are put in order first: a negative first becomes 0, and a negative or too large last
// becomes the final line. On three lines, (-7, -3) therefore searches 0 to 2.
TagRange referenceFind(const Lines &lines, TagRange range, const QByteArray &name)
{
    const int n = int(lines.size());
    const int first = range.first < 0 ? 0 : range.first;
    const int last = (range.last < 0 || range.last >= n) ? n - 1 : range.last;
    // A block needs an opening and a closing line, so a range of one line or a reversed one can
    // hold none. An empty text ends here too.
    if (first >= n || last - first <= 0)
        return {-1, -1};
    // The name is lowered like the lines but not trimmed, so a name with a blank in front matches
    // nothing.
    QByteArray lower = name;
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    const QByteArray open = "[" + lower + "]";
    const QByteArray close = "[/" + lower + "]";
    // -1 means that no opening line was seen yet, 1 and more is the number of open blocks, and 0
    // means that the first one was closed. The start at -1 is what makes closing lines before any
    // opening line count for nothing.
    int depth = -1;
    int opening = -1;
    int i = first;
    for (; i <= last; ++i) {
        const QByteArray &l = lines[i];
        if (isTagLine(l, close) && depth >= 1) {
            if (--depth == 0)
                break;
        } else if (isTagLine(l, open)) {
            if (depth == -1) {
                opening = i;
                depth = 1;
            } else {
                ++depth;
            }
        }
    }
    if (depth == 0)
        return {opening + 1, i - 1};
    if (depth == -1)
        return {-1, -1};
    return referenceFind(lines, {opening + 1, last}, name);
}

// Only an IoError counts; another exception passes through and fails the test.
template<typename F>
bool throwsIoError(F f)
{
    try {
        f();
    } catch (const IoError &) {
        return true;
    }
    return false;
}

// Percent-encoding makes control bytes and bytes above 0x7F readable in a failure message, while
// blanks, brackets and slashes stay as they are.
QByteArray describe(const Lines &lines, TagRange range, const QByteArray &name)
{
    QByteArray out = "name '" + name + "' range (" + QByteArray::number(range.first) + ", "
                     + QByteArray::number(range.last) + ") lines:";
    for (qsizetype i = 0; i < lines.size(); ++i)
        out += "\n  " + QByteArray::number(i) + ": '" + lines[i].toPercentEncoding(" []/") + "'";
    return out;
}

// Large files are searched in pieces side by side; lowered to pieces of 64 KiB for the
// time of a test, so that small files go the same way.
struct FindInPieces
{
    // A piece of 64 << 10 is 65536 bytes. With on false nothing is changed, so a test can hold the
    // object in both of its rows.
    explicit FindInPieces(bool on)
    {
        if (on)
            setFindTagPieces(0, 64 << 10);
    }
    // The setting belongs to no object and would carry over into later tests. The destructor also
    // runs when a failed check returns early, and it sets 32 MiB and 8 MiB whether or not the
    // constructor changed anything.
    ~FindInPieces() { setFindTagPieces(32LL << 20, 8LL << 20); }
};

} // namespace

class TestTagged : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Most tests use the default name and so the same file, which is why file content never
    // carries over from one test to the next on purpose.
    QString filePath(const char *name = "t.ldx") const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void example()
    {
        const Lines lines = {"[level]", "s", "[/level]", "[data]", "first value", "second value", "[/data]"};
        QCOMPARE(FindTag(lines, kWholeText, "data"), TagRange(4, 5));
        QCOMPARE(FindTag(lines, kWholeText, "level"), TagRange(1, 1));
        QCOMPARE(FindTag(lines, TagRange(4, 5), "data"), TagRange(-1, -1));
        QCOMPARE(ReadTag(lines, "level"), std::optional<Lines>(Lines{"s"}));
    }

    // Each case runs against lines in memory and against the same lines in a file laid
    // out three ways; FindTag, ReadTag and HasTag must all agree with the expectation.
    void edgeCases_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<int>("rangeFirst");
        QTest::addColumn<int>("rangeLast");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");

        // The member tag is only the title of the row; the tag that is searched for is in name.
        struct Case
        {
            const char *tag;
            Lines lines;
            TagRange range;
            QByteArray name;
            TagRange expected;
        };
        // The two spellings differ in the first byte alone, 0xF1 against 0xD1. Lowering covers
        // ASCII letters only, so they count as different names.
        const QByteArray cyr = "\xF1\xE5\xEA\xF6\xE8\xFF";      // секция
        const QByteArray cyrCap = "\xD1\xE5\xEA\xF6\xE8\xFF";   // Секция
        const Lines spread = {"x", "y", "z", "[data]", "[/data]", "w"};
        // Many rows come in pairs that differ in one detail, with opposite results. The two rows
        // with control bytes, for instance, differ only in the last byte: 0x7F is not trimmed and
        // spoils the closing line, 0x0C is trimmed.
        const QList<Case> cases = {
            {"empty text", {}, kWholeText, "data", {-1, -1}},
            {"range starts beyond the end", {"[data]", "a", "[/data]"}, {3, 10}, "data", {-1, -1}},
            {"range starts far beyond the end", {"[data]", "a", "[/data]"}, {100, -1}, "data", {-1, -1}},
            {"empty tag on line 3", spread, kWholeText, "data", {4, 3}},
            {"upper case with blanks and tabs", {"x", " \t[DATA] \t", "a", "\t[/DATA]  "}, kWholeText, "data", {2, 2}},
            {"mixed case", {"[Data]", "a", "[/dAtA]"}, kWholeText, "data", {1, 1}},
            {"control bytes around", {"\x01[data]\x1f", "a", "\x0b[/data]\x7f"}, kWholeText, "data", {-1, -1}},
            {"control bytes below 0x21", {"\x01[data]\x1f", "a", "\x0b[/data]\x0c"}, kWholeText, "data", {1, 1}},
            {"name asked in upper case", {"[data]", "a", "[/data]"}, kWholeText, "DATA", {1, 1}},
            {"blanks inside brackets", {"[ data ]", "a", "[/ data ]"}, kWholeText, "data", {-1, -1}},
            {"text behind the bracket", {"[data]x", "a", "[/data]x"}, kWholeText, "data", {-1, -1}},
            {"value behind the tag", {"[data] 5", "[data]", "a", "[/data] 5", "[/data]"}, kWholeText, "data", {2, 3}},
            {"name is not trimmed", {"[data]", "a", "[/data]"}, kWholeText, " data", {-1, -1}},
            {"cyrillic same case", {"[" + cyr + "]", "a", "[/" + cyr + "]"}, kWholeText, cyr, {1, 1}},
            {"cyrillic other case", {"[" + cyrCap + "]", "a", "[/" + cyrCap + "]"}, kWholeText, cyr, {-1, -1}},
            {"nested same name", {"[data]", "[data]", "a", "[/data]", "[/data]"}, kWholeText, "data", {1, 3}},
            {"outer never closed", {"[data]", "[data]", "a", "[/data]"}, kWholeText, "data", {2, 2}},
            {"leading closing line", {"[/data]", "[data]", "b", "[/data]"}, kWholeText, "data", {2, 2}},
            {"closing line outside range", {"a", "b", "c", "d", "e", "[data]", "[/data]"}, {4, 5}, "data", {-1, -1}},
            {"range of one line", {"[data]", "[/data]"}, {0, 0}, "data", {-1, -1}},
            {"range of two lines", {"[data]", "[/data]"}, {0, 1}, "data", {1, 0}},
            {"reversed range", {"[data]", "a", "[/data]"}, {2, 0}, "data", {-1, -1}},
            {"negative range is whole text", {"[data]", "a", "[/data]"}, {-7, -3}, "data", {1, 1}},
            {"last beyond the end", {"q", "[data]", "a", "[/data]"}, {1, 99}, "data", {2, 2}},
            {"first cuts the opening line", {"[data]", "[data]", "a", "[/data]", "[/data]"}, {1, -1}, "data", {2, 2}},
            {"other tags are content", {"[data]", "[group]", "[/group]", "[/data]"}, kWholeText, "data", {1, 2}},
            {"leading blanks kept", {"[data]", "   a", "\tb  ", "[/data]"}, kWholeText, "data", {1, 2}},
            {"unclosed everywhere", {"[data]", "a", "[data]", "b"}, kWholeText, "data", {-1, -1}},
            {"second of two tags", {"[data]", "a", "[/data]", "[data]", "b", "[/data]"}, {2, -1}, "data", {4, 4}},
            {"byte-order mark on the first line", {"\xEF\xBB\xBF[data]", "a", "[/data]"}, kWholeText, "data", {-1, -1}},
            {"empty lines inside", {"[data]", "", "", "[/data]"}, kWholeText, "data", {1, 2}},
        };
        for (const Case &c : cases) {
            // Each case becomes four rows, and the layout's name behind the slash shows which one
            // failed.
            for (Source s : {Source::Memory, Source::FileCrLf, Source::FileLf, Source::FileNoFinalBreak}) {
                QTest::addRow("%s/%s", c.tag, sourceName(s))
                    << int(s) << c.lines << c.range.first << c.range.last << c.name << c.expected.first << c.expected.last;
            }
        }
    }

    void edgeCases()
    {
        QFETCH(int, source);
        QFETCH(Lines, lines);
        QFETCH(int, rangeFirst);
        QFETCH(int, rangeLast);
        QFETCH(QByteArray, name);
        QFETCH(int, first);
        QFETCH(int, last);
        const TagRange range(rangeFirst, rangeLast);
        const TagRange expected(first, last);
        // The length is last - first + 1, so an empty block such as (4, 3) gives 0 lines and an
        // empty list. That is still a found tag, unlike no list at all.
        const std::optional<Lines> expectedList =
            expected.found() ? std::optional<Lines>(lines.mid(first, last - first + 1)) : std::nullopt;

        // The reference must agree with the table, or the table is wrong.
        QCOMPARE(referenceFind(lines, range, name), expected);

        const Source s = Source(source);
        if (s == Source::Memory) {
            QCOMPARE(FindTag(lines, range, name), expected);
            QCOMPARE(ReadTag(lines, name, range), expectedList);
            // HasTag on lines takes no range, so its answer can be compared only when the case
            // covers the whole text.
            if (range == kWholeText)
                QCOMPARE(HasTag(lines, name), expected.found());
        } else {
            const QString path = filePath();
            writeFile(path, layOut(lines, s));
            QCOMPARE(FindTag(path, range, name), expected);
            QCOMPARE(ReadTag(path, name, range), expectedList);
            QCOMPARE(HasTag(path, range, name), expected.found());
        }
    }

    // An empty block and an absent one must stay distinguishable: the first gives a list without
    // lines, the second no list.
    void emptyTagReadsAsEmptyList()
    {
        const Lines lines = {"x", "y", "z", "[data]", "[/data]"};
        const std::optional<Lines> mem = ReadTag(lines, "data");
        QVERIFY(mem.has_value());
        QVERIFY(mem->isEmpty());
        QVERIFY(HasTag(lines, "data"));
        writeFile(filePath(), layOut(lines, Source::FileCrLf));
        const std::optional<Lines> file = ReadTag(filePath(), "data");
        QVERIFY(file.has_value());
        QVERIFY(file->isEmpty());
    }

    void hasTagOnLinesIgnoresNoRange()
    {
        // On lines HasTag always looks at the whole list; on a file only at the range.
        const Lines lines = {"a", "b", "[data]", "v", "[/data]"};
        QVERIFY(HasTag(lines, "data"));
        writeFile(filePath(), layOut(lines, Source::FileCrLf));
        QVERIFY(HasTag(filePath(), kWholeText, "data"));
        QVERIFY(!HasTag(filePath(), TagRange(0, 3), "data"));
        QVERIFY(!HasTag(lines, "level"));
    }

    void absentList()
    {
        // The cast picks the overload for a pointer to lines, since a bare nullptr names no type.
        // A null pointer and an empty optional are both treated as a text without the tag.
        QCOMPARE(FindTag(static_cast<const Lines *>(nullptr), kWholeText, "data"), TagRange(-1, -1));
        QVERIFY(!ReadTag(static_cast<const Lines *>(nullptr), "data").has_value());
        QVERIFY(!HasTag(static_cast<const Lines *>(nullptr), "data"));
        const std::optional<Lines> none;
        QCOMPARE(FindTag(none, kWholeText, "data"), TagRange(-1, -1));
        QVERIFY(!ReadTag(none, "data").has_value());
        QVERIFY(firstLine(none).isEmpty());
    }

    // ReadTag answers with no list when the file cannot be opened, while FindTag and HasTag throw.
    // Callers of those two can therefore tell an absent tag from an absent file.
    void missingFile()
    {
        const QString path = filePath("absent.ldx");
        QVERIFY(!ReadTag(path, "data").has_value());
        QVERIFY(!ReadTag(QString(), "data").has_value());
        try {
            FindTag(path, kWholeText, "data");
            QFAIL("FindTag on a missing file must fail");
        } catch (const IoError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("absent.ldx")), qPrintable(e.message()));
        }
        QVERIFY(throwsIoError([&] { HasTag(path, kWholeText, "data"); }));
        // Also when the range leaves nothing to look at.
        QVERIFY(throwsIoError([&] { FindTag(path, TagRange(5, 2), "data"); }));
        // A folder is no file either.
        QVERIFY(throwsIoError([&] { FindTag(m_dir.path(), kWholeText, "data"); }));
        QVERIFY(!ReadTag(m_dir.path(), "data").has_value());
    }

    void contentLinesUnchanged()
    {
        // The content holds things that a reader could damage or mistake: blanks at both ends, an
        // empty line, another tag, a tag with text behind it and bytes above 0x7F.
        const Lines content = {"  leading", "trailing \t", "", "[group]", "[/group]", " [data] x", "\xC0\xFF\xB8"};
        Lines lines = {"[w]", "[data]"};
        lines += content;
        lines += Lines{"[/data]", "[/w]"};
        writeFile(filePath(), layOut(lines, Source::FileCrLf));
        QCOMPARE(ReadTag(filePath(), "data"), std::optional<Lines>(content));
        QCOMPARE(ReadTag(lines, "data"), std::optional<Lines>(content));
        // The usual narrowing: the range of w, then the tag inside it.
        const TagRange w = FindTag(filePath(), kWholeText, "w");
        // There are 11 lines, with [w] on 0 and [/w] on 10, so the content of w is 1 to 9.
        QCOMPARE(w, TagRange(1, int(lines.size()) - 2));
        // The group block inside data is empty, so the result is a list without lines.
        QCOMPARE(ReadTag(filePath(), "group", FindTag(filePath(), w, "data")), std::optional<Lines>(Lines{}));
    }

    void longLinesKeptWhole_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("1 MB") << (1 << 20);
        QTest::newRow("3 MB and a bit") << (3 << 20) + 17;
    }

    void longLinesKeptWhole()
    {
        QFETCH(int, length);
        QByteArray big(length, 'a');
        // A digit at every 4093rd byte breaks up the run of equal letters, so a part of the line
        // that was lost, doubled or moved shows in the comparison.
        for (int i = 0; i < length; i += 4093)
            big[i] = char('0' + i % 10);
        const Lines lines = {"[data]", "short", big, "[/data]", "after"};
        writeFile(filePath(), layOut(lines, Source::FileCrLf));
        const std::optional<Lines> got = ReadTag(filePath(), "data");
        QVERIFY(got.has_value());
        // The size is checked first because at(1) needs a second line.
        QCOMPARE(got->size(), 2);
        QCOMPARE(got->at(1).size(), big.size());
        QVERIFY(got->at(1) == big);
        QCOMPARE(readFileLines(filePath()), lines);
    }

    void loneCarriageReturnStaysInLine()
    {
        // Only the one CR right before an LF belongs to the break. "[level]\r\r\n" therefore keeps
        // one CR in its line, and "a\rb" stays a single line.
        writeFile(filePath(), "[data]\r\na\rb\r\n[/data]\r\n[level]\r\r\nc\r\n[/level]\n");
        QCOMPARE(ReadTag(filePath(), "data"), std::optional<Lines>(Lines{"a\rb"}));
        // "[level]\r" trims to a tag line.
        QCOMPARE(FindTag(filePath(), kWholeText, "level"), TagRange(4, 4));
        QCOMPARE(readFileLines(filePath()), (Lines{"[data]", "a\rb", "[/data]", "[level]\r", "c", "[/level]"}));
    }

    // A break ends a line and does not start a new one, so "a\r\nb\r\n" has two lines and an empty
    // file has none.
    void fileLineSplitting_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("empty file") << QByteArray() << Lines{};
        QTest::newRow("one break") << QByteArray("\r\n") << Lines{""};
        QTest::newRow("crlf at end adds no line") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb\n") << Lines{"a", "b"};
        QTest::newRow("no final break") << QByteArray("a\r\nb") << Lines{"a", "b"};
        QTest::newRow("mixed breaks") << QByteArray("a\nb\r\nc") << Lines{"a", "b", "c"};
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\na\r\n\r\n") << Lines{"", "", "a", ""};
        QTest::newRow("lone cr at the end") << QByteArray("a\r") << Lines{"a\r"};
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBFx\r\n") << Lines{"\xEF\xBB\xBFx"};
        // The length is given explicitly because a literal without it would end at the zero byte.
        QTest::newRow("zero bytes kept") << QByteArray("a\0b\r\n", 5) << Lines{QByteArray("a\0b", 3)};
    }

    void fileLineSplitting()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Lines, lines);
        writeFile(filePath(), bytes);
        QCOMPARE(readFileLines(filePath()), lines);
    }

    // Lines of every length around the reader's buffer edges come out as they went in.
    void lineBoundariesAcrossBuffers()
    {
        QRandomGenerator gen(7);
        Lines lines;
        qsizetype total = 0;
        while (total < 3 * 1024 * 1024) {
            // About 3 lines in 100 may reach 299999 bytes and the rest stay below 300, so line
            // ends fall at many different offsets. The fixed seed makes the same text in each run.
            const int len = gen.bounded(100) < 3 ? gen.bounded(300000) : gen.bounded(300);
            QByteArray l(len, 'x');
            for (int i = 0; i < len; i += 97)
                l[i] = char('a' + gen.bounded(26));
            lines << l;
            // Counts two bytes for a break, as in the CRLF layout; with LF the file is a little
            // smaller.
            total += len + 2;
        }
        for (Source s : {Source::FileCrLf, Source::FileLf, Source::FileNoFinalBreak}) {
            writeFile(filePath(), layOut(lines, s));
            QVERIFY2(readFileLines(filePath()) == lines, sourceName(s));
        }
    }

    // A file search skips from one line beginning with "[" to the next: tag lines and
    // decoys at every distance from the reader's buffer edges, searched over random
    // ranges, give what the same lines in memory give.
    void fileSearchAcrossBuffers_data()
    {
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("one pass") << false;
        QTest::newRow("in pieces") << true;
    }
    void fileSearchAcrossBuffers()
    {
        QFETCH(bool, inPieces);
        // Held until the end of the test, so that all searches below run with the row's setting.
        const FindInPieces pieces(inPieces);
        QRandomGenerator gen(11);
        // Real tag lines stand beside decoys with text before or behind the bracket and a lone
        // bracket. "\t[f1]\r" ends in a CR that has to be trimmed.
        const QList<QByteArray> tags = {"[data]", "[/data]", " \t[DATA]", "[/data] ", "[f1]", "[/f1]",
                                        "x[data]", "0A[/data]", "[data]x", "\t[f1]\r", "["};
        Lines lines;
        qsizetype total = 0;
        while (total < 3 * 1024 * 1024) {
            const int pick = gen.bounded(100);
            QByteArray l;
            if (pick < 8) {
                l = tags[gen.bounded(int(tags.size()))];
            } else {
                // Two picks in 100 may give a line of up to 399999 bytes.
                const int len = pick < 10 ? gen.bounded(400000) : gen.bounded(300);
                l = QByteArray(len, '0');
                // Picks below 20 draw from all 18 characters, including the bracket and the blank,
                // and the others from the 16 digits and letters only. Position 0 is always drawn,
                // so some of these lines begin with a bracket without being a tag.
                for (int i = 0; i < len; i += 31)
                    l[i] = "0123456789ABCDEF[ "[gen.bounded(pick < 20 ? 18 : 16)];
            }
            lines << l;
            total += l.size() + 2;
        }
        const int n = int(lines.size());
        for (Source s : {Source::FileCrLf, Source::FileLf, Source::FileNoFinalBreak}) {
            writeFile(filePath(), layOut(lines, s));
            for (int k = 0; k < 60; ++k) {
                const QByteArray name = gen.bounded(2) ? "data" : "f1";
                // The first search covers the whole text. The others draw both ends from -2 to n +
                // 1, which includes negative, reversed and too large ranges.
                const TagRange range = k == 0 ? kWholeText : TagRange(gen.bounded(-2, n + 2), gen.bounded(-2, n + 2));
                // The search in memory is the expected value here; the tests with the reference
                // search check it separately.
                const TagRange mem = FindTag(lines, range, name);
                const TagRange file = FindTag(filePath(), range, name);
                if (mem != file)
                    QFAIL(qPrintable(QStringLiteral("%1 range (%2, %3) name %4: memory (%5, %6) file (%7, %8)")
                                         .arg(QLatin1String(sourceName(s)))
                                         .arg(range.first).arg(range.last)
                                         .arg(QLatin1String(name))
                                         .arg(mem.first).arg(mem.last).arg(file.first).arg(file.last)));
            }
        }
    }

    // A piece holds the lines that start in its bytes: the pieces of any cut, one after
    // the other, give the file's lines, whatever the line ends.
    void piecesJoinToTheFile()
    {
        QRandomGenerator gen(9);
        Lines lines;
        qsizetype total = 0;
        while (total < 400 * 1024) {
            const int len = gen.bounded(100) < 2 ? gen.bounded(40000) : gen.bounded(120);
            lines << QByteArray(len, char('a' + gen.bounded(26)));
            total += len + 2;
        }
        for (Source s : {Source::FileCrLf, Source::FileLf, Source::FileNoFinalBreak}) {
            const QByteArray bytes = layOut(lines, s);
            writeFile(filePath(), bytes);
            for (int round = 0; round < 20; ++round) {
                // The first and last cut are always the ends of the file, so the pieces cover
                // every byte.
                QList<qint64> cuts = {0, bytes.size()};
                for (int k = gen.bounded(12); k > 0; --k)
                    cuts << gen.bounded(bytes.size() + 1);
                // The first round takes the awkward places: one byte from either end, right before
                // the first LF and right behind it. With CRLF the cut before the LF separates the
                // CR from its LF.
                if (round == 0)
                    cuts << 1 << bytes.size() - 1 << bytes.indexOf('\n') << bytes.indexOf('\n') + 1;
                // Neighbouring cuts become the start and end of a piece, so they must be in rising
                // order.
                std::sort(cuts.begin(), cuts.end());
                Lines joined;
                for (qsizetype k = 0; k + 1 < cuts.size(); ++k) {
                    LineReader piece(filePath(), cuts[k], cuts[k + 1]);
                    std::string_view line;
                    // The view does not own its bytes, so each line is copied before the reader
                    // moves on.
                    while (piece.next(line))
                        joined << QByteArray(line.data(), qsizetype(line.size()));
                }
                QVERIFY2(joined == lines, sourceName(s));
            }
        }
    }

    // The digest takes every byte once, however the lines were read: the search's
    // content key comes from the same pass as its lines.
    void digestTakesTheRestOfTheFile()
    {
        QRandomGenerator gen(5);
        QByteArray bytes;
        while (bytes.size() < 2 * 1024 * 1024 + 333) {
            const int len = gen.bounded(100) < 2 ? gen.bounded(200000) : gen.bounded(200);
            bytes +=
                (gen.bounded(20) == 0 ? QByteArray("[f1]") : QByteArray(len, char('a' + gen.bounded(26)))) + "\r\n";
        }
        writeFile(filePath(), bytes);
        LineReader reader(filePath());
        QCryptographicHash digest(QCryptographicHash::Md5);
        // Set before the first read, so that the digest takes the file from its first byte.
        reader.setDigest(&digest);
        std::string_view line;
        QVERIFY(reader.next(line));
        // The filler lines consist of small letters, so "[f1]" is the only line that can begin
        // with a bracket. The loop ends after 50 of them, or earlier when there are no more.
        for (int i = 0; i < 50 && reader.nextBracketLine(line, std::numeric_limits<int>::max()); ++i)
            QVERIFY(line == std::string_view("[f1]"));
        // Whatever the two kinds of reading left over goes into the digest here. The result must
        // equal the hash of all bytes, including those of the lines that were skipped.
        reader.drainIntoDigest();
        QCOMPARE(digest.result(), QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    }

    void manyShortLinesBeforeTag_data()
    {
        QTest::addColumn<int>("source");
        QTest::newRow("lf") << int(Source::FileLf);
        QTest::newRow("crlf") << int(Source::FileCrLf);
    }

    void manyShortLinesBeforeTag()
    {
        QFETCH(int, source);
        // Nearly all lines are empty, so in the LF layout most are a single byte and one buffer
        // holds a great many breaks, all of which have to be counted.
        Lines lines = listOfSize<QByteArray>(100000);
        for (int i = 0; i < 100000; i += 7)
            lines[i] = "x";
        lines << "[data]" << "a" << "[/data]";
        writeFile(filePath(), layOut(lines, Source(source)));
        QCOMPARE(FindTag(filePath(), kWholeText, "data"), TagRange(100001, 100001));
        QCOMPARE(FindTag(filePath(), TagRange(99999, 100001), "data"), TagRange(-1, -1));
        QCOMPARE(ReadTag(filePath(), "data"), std::optional<Lines>(Lines{"a"}));
    }

    // Unlike the file reader, this function also takes a lone CR as a break. CR followed by LF is
    // one break, LF followed by CR is two, so "\r\n\n\r" gives three empty lines.
    void splitAnyBreak_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("empty") << QByteArray() << Lines{};
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
        QTest::newRow("lone cr splits") << QByteArray("a\rb\rc") << Lines{"a", "b", "c"};
        QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
        QTest::newRow("empty lines") << QByteArray("\r\n\n\r") << Lines{"", "", ""};
    }

    void splitAnyBreak()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Lines, lines);
        QCOMPARE(splitLinesAnyBreak(bytes), lines);
    }

    void joinCrLfEndsEveryLine()
    {
        QCOMPARE(joinCrLf({"a", "", "b"}), QByteArray("a\r\n\r\nb\r\n"));
        // No lines give no bytes at all, not a single break.
        QCOMPARE(joinCrLf({}), QByteArray());
    }

    // Thousands of generated texts: memory source, file source and the reference search
    // agree on FindTag and ReadTag.
    void agreesWithReference()
    {
        // The list mixes valid tags, spellings that must not match and plain content. The names
        // with 0xB8 and 0xA8 look alike to a reader that folds case beyond ASCII, but here they
        // must stay different.
        const QList<QByteArray> pieces = {
            "[data]", "[/data]", "[DATA]", "[/Data]", " [data]", "\t[data] ", "[/data]\t", "  [/DATA]  ",
            "[ data ]", "[data]x", "[/ data]", "x[/data]", "[group]", "[/group]", "[Group]", "[/GROUP]",
            "a", "", "  b", "[d\xE0ta]", "[\xB8\xE6]", "[/\xB8\xE6]", "[\xA8\xE6]", "[/\xA8\xE6]",
        };
        // Four of the six entries ask for data in some spelling, so most searches look for the tag
        // that occurs most often in the pieces.
        const QList<QByteArray> names = {"data", "data", "data", "Data", "group", "\xB8\xE6"};
        QRandomGenerator gen(20240521);
        const QString path = filePath("prop.ldx");
        for (int iter = 0; iter < 4000; ++iter) {
            // Texts have 0 to 13 lines, few enough for empty, unclosed and nested blocks to come
            // up often.
            const int n = gen.bounded(14);
            Lines lines;
            for (int i = 0; i < n; ++i)
                lines << pieces[gen.bounded(int(pieces.size()))];
            const QByteArray name = names[gen.bounded(int(names.size()))];
            // A quarter of the searches take the whole text. The others draw each end from -3 to n
            // + 3, past both ends of the text.
            const TagRange range = gen.bounded(4) == 0 ? kWholeText
                                                       : TagRange(gen.bounded(-3, n + 4), gen.bounded(-3, n + 4));
            // Adding 1 skips Memory, the first value of the enum, so this line depends on the
            // order in which Source is declared.
            const Source s = Source(1 + gen.bounded(3));
            writeFile(path, layOut(lines, s));

            const TagRange ref = referenceFind(lines, range, name);
            const std::optional<Lines> expected =
                ref.found() ? std::optional<Lines>(lines.mid(ref.first, ref.last - ref.first + 1)) : std::nullopt;
            const TagRange mem = FindTag(lines, range, name);
            const TagRange file = FindTag(path, range, name);
            // The first call that disagrees with the reference gives its name to the failure, and
            // the later ones are then not run.
            const char *fault = nullptr;
            if (mem != ref)
                fault = "FindTag memory";
            else if (file != ref)
                fault = "FindTag file";
            else if (ReadTag(lines, name, range) != expected)
                fault = "ReadTag memory";
            else if (ReadTag(path, name, range) != expected)
                fault = "ReadTag file";
            else if (HasTag(path, range, name) != ref.found())
                fault = "HasTag file";
            if (fault) {
                // The message carries the three ranges, the name, all the lines and the layout,
                // which is enough to turn the failing text into a row of edgeCases_data().
                const QByteArray msg = QByteArray(fault) + ": memory (" + QByteArray::number(mem.first) + ", "
                                       + QByteArray::number(mem.last) + ") file (" + QByteArray::number(file.first) + ", "
                                       + QByteArray::number(file.last) + ") reference (" + QByteArray::number(ref.first)
                                       + ", " + QByteArray::number(ref.last) + ")\n" + describe(lines, range, name)
                                       + "\n  layout " + sourceName(s);
                QFAIL(msg.constData());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTagged)
#include "tst_tagged.moc"
