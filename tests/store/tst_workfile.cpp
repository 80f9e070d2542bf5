/*
 * Checks how work files are written, read back, copied and edited, by running the real functions
 * on files in temporary folders. One fixture is a record with generated documents whose saved form
 * must equal a golden file byte for byte; the other is a hand-laid file with unusual but readable
 * layouts. Records pass through writeWorkFile to disk and return through WorkReader or the
 * attachment functions, so a slip in either direction shows as a mismatch. The slots share no
 * mutable state and can run in any order.
 */
#include "entry/entryrules.h"
#include "store/attachments.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/nominations.h"
#include "store/qtcompat.h"
#include "store/workfile.h"
#include "store/workwriter.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using lumo::test::cp;
using lumo::test::readFile;
using lumo::test::writeFile;

// QTest data columns rely on Qt's metatype system, so this must come before the first
// addColumn<MissingItem>. The macro belongs outside every namespace, hence the qualified name.
Q_DECLARE_METATYPE(lumo::MissingItem)

namespace {

// Bytes 0 to 126 put NUL, CR and LF into the content. Their 254 hex digits fill one data line
// exactly, the length at which a stray extra line would show.
QByteArray bytes127()
{
    QByteArray b;
    for (int i = 0; i < 127; ++i)
        b.append(char(i));
    return b;
}

// One byte more than a full data line: 256 hex digits make a line of 254 and a line of 2. The step
// of 7 gives 128 different values (3, 10, 17 and so on), so a lost or swapped byte changes the
// result.
QByteArray bytes128()
{
    QByteArray b;
    for (int i = 0; i < 128; ++i)
        b.append(char((i * 7 + 3) % 256));
    return b;
}

// The work of tests/data/workfile/golden.ldx; its documents lie in folder.
WorkRecord goldenRecord(const QString &folder)
{
    WorkRecord r;
    r.group = 2;
    r.section = "1.2";
    r.theme = cp("Исследование света");
    // The leading blanks of the second line have to survive saving and loading, since the round
    // trip compares the list as it stands.
    r.texts.insert("description", {cp("Первая строка"), cp("  вторая с отступом")});
    r.texts.insert("con", {cp("Вывод.")});
    TDataChild a;
    // Position alone tells which field a value belongs to, so slots left unset stay empty but keep
    // their place.
    a[0] = cp("ИВАНОВ");
    a[1] = cp("Иван");
    a[2] = cp("Иванович");
    a[6] = cp("МОУ лицей №5");
    a[7] = cp("9 класс");
    a[22] = cp("МОУ");
    a[23] = cp("лицей");
    a[24] = "5";
    r.authors = {a};
    r.supervisors = {TDataTeach{cp("Петрова"), cp("Анна"), cp("Сергеевна"), cp("учитель физики"), "", ""}};
    // Two of the four rows yield no document: "пусто.txt" has no bytes and "нет.doc" is not
    // created. One of them stands between good rows, so skipping it must not leave a gap in the
    // numbering.
    r.attachments = {{QStringLiteral("a.bin"), folder},
                     {QStringLiteral("пусто.txt"), folder},
                     {QStringLiteral("отчёт.doc"), folder},
                     {QStringLiteral("нет.doc"), folder}};
    return r;
}

// Call this with the folder given to goldenRecord, and before the save; otherwise its documents
// count as missing and the output no longer matches the golden file.
void writeGoldenDocuments(const QString &folder)
{
    writeFile(folder + "/a.bin", bytes127());
    writeFile(folder + "/пусто.txt", QByteArray());
    writeFile(folder + "/отчёт.doc", bytes128());
}

WorkRecord minimalRecord()
{
    WorkRecord r;
    r.group = 1;
    r.section = "12.1";
    r.theme = "T";
    TDataChild a;
    a[0] = "A";
    r.authors = {a};
    return r;
}

// A work file laid out by hand, with attachments whose data lines the writer never
// produces (lower case, odd lengths) and f-tags without a name.
QByteArray handMadeWork()
{
    // Names f2 and f3 differ only in case and surrounding blanks, so a lookup of "report.doc" has
    // two candidates. The digits 4a4 and b join to 4a4b, the text "JK", while f3 holds 4C, "L", so
    // a wrong pick is visible.
    return "[level]\r\nw\r\n[/level]\r\n[w]\r\n[data]\r\n[group]\r\n1\r\n[/group]\r\n[/data]\r\n[files]\r\n"
           "[f1]\r\n[data]\r\n41\r\n[/data]\r\n[/f1]\r\n"
           "[f2]\r\n[name]\r\n  Report.doc \r\n[/name]\r\n[data]\r\n4a4\r\nb\r\n[/data]\r\n[/f2]\r\n"
           "[f3]\r\n[name]\r\nREPORT.DOC\r\n[/name]\r\n[data]\r\n4C\r\n[/data]\r\n[/f3]\r\n"
           "[f4]\r\n[name]\r\nempty.doc\r\n[/name]\r\n[data]\r\n[/data]\r\n[/f4]\r\n"
           "[/files]\r\n[/w]\r\n";
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which QTest then runs once
// for each row.
class TestWorkFile : public QObject
{
    Q_OBJECT
private slots:
    void writerGivesExactLayout()
    {
        QTemporaryDir dir;
        writeGoldenDocuments(dir.path());
        const QString target = dir.filePath("work.ldx");
        const QStringList skipped = writeWorkFile(target, goldenRecord(dir.path()));
        // Skipped names come back in row order, and the save goes on after each of them instead of
        // failing.
        QCOMPARE(skipped, QStringList({QStringLiteral("пусто.txt"), QStringLiteral("нет.doc")}));
        const QByteArray golden = readFile(QStringLiteral(LUMO_TEST_DATA "/workfile/golden.ldx"));
        // Tells an unreadable or empty golden file apart from a real difference in layout.
        QVERIFY(!golden.isEmpty());
        QCOMPARE(readFile(target), golden);
    }

    void workWithoutAttachmentsOrSupervisors()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("w.ldx");
        writeWorkFile(target, minimalRecord());
        const QByteArray b = readFile(target);
        QVERIFY(b.startsWith("[level]\r\nw\r\n[/level]\r\n[w]\r\n[data]\r\n[group]\r\n1\r\n[/group]\r\n"));
        // An empty attachment list still leaves its [files] block, while an empty supervisor list
        // leaves no [t1] at all.
        QVERIFY(b.endsWith("[/a1]\r\n[/data]\r\n[files]\r\n[/files]\r\n[/w]\r\n"));
        QVERIFY(!b.contains("[t1]"));
        // An empty text still takes its line.
        QVERIFY(b.contains("[dis]\r\n\r\n[/dis]\r\n"));
    }

    void roundTripThroughReaders()
    {
        QTemporaryDir dir;
        writeGoldenDocuments(dir.path());
        const QString path = dir.filePath("work.ldx");
        const WorkRecord rec = goldenRecord(dir.path());
        writeWorkFile(path, rec);

        const WorkReader r(path);
        QVERIFY(r.hasW());
        QVERIFY(isWorkLevelFile(path));
        QCOMPARE(r.field("group"), QByteArray("2"));
        QCOMPARE(r.field("section"), rec.section);
        QCOMPARE(r.field("theme"), rec.theme);
        QCOMPARE(*r.lines("description"), rec.texts.value("description"));
        // The record has no "result" text. Its block is written with one empty line, so it reads
        // back as a list of one empty string and not as an empty list.
        QCOMPARE(*r.lines("result"), Lines({QByteArray()}));
        QCOMPARE(r.authors(), rec.authors);
        QCOMPARE(r.supervisors(), rec.supervisors);
        QVERIFY(r.has("a1"));
        QVERIFY(!HasTag(path, r.dataRange(), "a2"));
        QCOMPARE(r.firstAuthorName(), cp("ИВАНОВ Иван Иванович"));

        QCOMPARE(attachmentNames(path), Lines({"a.bin", cp("отчёт.doc")}));
        // Latin case is ignored in the lookup, so "A.BIN" finds "a.bin". Comparing with a filled
        // optional also proves that the decoding succeeded.
        QCOMPARE(decodeAttachment(path, findAttachment(path, "A.BIN")), std::optional<QByteArray>(bytes127()));
        const TagRange second = findAttachment(path, cp("отчёт.doc"));
        QCOMPARE(decodeAttachment(path, second), std::optional<QByteArray>(bytes128()));
        // This document was skipped on saving, so it has no f-tag; a default TagRange is the
        // answer for "not found".
        QCOMPARE(findAttachment(path, cp("пусто.txt")), TagRange());

        const QString out = dir.filePath("extracted.doc");
        QVERIFY(extractAttachment(path, second, out));
        QCOMPARE(readFile(out), bytes128());
    }

    void loadedWorkWritesBackTheSameBytes()
    {
        QTemporaryDir dir;
        const QString golden = QStringLiteral(LUMO_TEST_DATA "/workfile/golden.ldx");
        const std::optional<WorkRecord> loaded = loadWorkRecord(golden);
        QVERIFY(loaded);
        QCOMPARE(loaded->group, 2);
        QCOMPARE(loaded->attachments.size(), 2);
        QCOMPARE(loaded->attachments[1].name, QStringLiteral("отчёт.doc"));
        // A loaded row points at the work file it came from, not at a folder. Its data is fetched
        // during the next save, so that file has to exist until then.
        QCOMPARE(loaded->attachments[1].source, storedSource(golden));
        const QString copy = dir.filePath("copy.ldx");
        QVERIFY(writeWorkFile(copy, *loaded).isEmpty());
        QCOMPARE(readFile(copy), readFile(golden));

        // Level "s" makes this file something other than a work. It is answered with an empty
        // optional, as is a file that does not exist; neither case throws.
        writeFile(dir.filePath("school.ldx"), "[level]\r\ns\r\n[/level]\r\n[data]\r\nx\r\n[/data]\r\n");
        QVERIFY(!loadWorkRecord(dir.filePath("school.ldx")));
        QVERIFY(!loadWorkRecord(dir.filePath("none.ldx")));
    }

    void lineBreakInsideValueKeepsTheRecord()
    {
        QTemporaryDir dir;
        WorkRecord rec = minimalRecord();
        // In single-line values CR and LF each turn into one space, hence the two spaces expected
        // in the theme. Written raw, the break in slot 5 would add a line and push "school" out of
        // slot 6.
        rec.theme = "one\r\ntwo";
        rec.authors[0][5] = "street\n5";
        rec.authors[0][6] = "school";
        // Texts of several lines are treated differently: a break splits the entry, and CRLF
        // counts as one break, so these two entries come back as three lines.
        rec.texts.insert("hyp", {"a\r\nb", "c"});
        const QString path = dir.filePath("w.ldx");
        writeWorkFile(path, rec);
        const WorkReader r(path);
        QCOMPARE(r.field("theme"), QByteArray("one  two"));
        QCOMPARE(r.authors().value(0)[5], QByteArray("street 5"));
        QCOMPARE(r.authors().value(0)[6], QByteArray("school"));
        QCOMPARE(*r.lines("hyp"), Lines({"a", "b", "c"}));
    }

    void storedRowsCopyLinesUnchanged()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("source.ldx");
        writeFile(source, handMadeWork());
        WorkRecord rec = minimalRecord();
        // The three middle rows fail for different reasons: a name the source lacks, a data block
        // without lines, and a source file that does not exist. Each is reported under the name
        // given in its row.
        rec.attachments = {{QStringLiteral("report.doc"), storedSource(source)},
                           {QStringLiteral("missing.doc"), storedSource(source)},
                           {QStringLiteral("empty.doc"), storedSource(source)},
                           {QStringLiteral("x.doc"), storedSource(dir.filePath("gone.ldx"))},
                           {QStringLiteral("REPORT.DOC"), storedSource(source)}};
        const QString target = dir.filePath("target.ldx");
        const QStringList skipped = writeWorkFile(target, rec);
        QCOMPARE(skipped, QStringList({"missing.doc", "empty.doc", "x.doc"}));
        const QByteArray b = readFile(target);
        // The first match (f2) both times, under the row's own name, numbered without gaps.
        QVERIFY(b.contains("[files]\r\n[f1]\r\n[name]\r\nreport.doc\r\n[/name]\r\n[data]\r\n4a4\r\nb\r\n[/data]\r\n[/f1]\r\n"
                           "[f2]\r\n[name]\r\nREPORT.DOC\r\n[/name]\r\n[data]\r\n4a4\r\nb\r\n[/data]\r\n[/f2]\r\n[/files]\r\n"));
    }

    void rewriteInPlaceKeepsStoredDocuments()
    {
        QTemporaryDir dir;
        writeGoldenDocuments(dir.path());
        const QString path = dir.filePath("work.ldx");
        writeWorkFile(path, goldenRecord(dir.path()));
        // With the originals gone, the old work file is the only place these bytes can still come
        // from.
        QFile::remove(dir.filePath("a.bin"));
        QFile::remove(dir.filePath("отчёт.doc"));

        // Edited in place: the documents come from the very file being replaced.
        WorkRecord edit = goldenRecord(dir.path());
        edit.theme = "Edited";
        // The order is reversed, so the new f1 takes its data from the old f2 and the other way
        // round. Replacing the file before both are read would lose a document.
        edit.attachments = {{QStringLiteral("отчёт.doc"), storedSource(path)}, {QStringLiteral("a.bin"), storedSource(path)}};
        QVERIFY(writeWorkFile(path, edit).isEmpty());
        QCOMPARE(WorkReader(path).field("theme"), QByteArray("Edited"));
        QCOMPARE(attachmentNames(path), Lines({cp("отчёт.doc"), "a.bin"}));
        QCOMPARE(decodeAttachment(path, findAttachment(path, cp("отчёт.doc"))), std::optional<QByteArray>(bytes128()));
        QCOMPARE(decodeAttachment(path, findAttachment(path, "a.bin")), std::optional<QByteArray>(bytes127()));
    }

    void interruptedWriteLeavesOldFile()
    {
        QTemporaryDir dir;
        writeGoldenDocuments(dir.path());
        const QString path = dir.filePath("work.ldx");
        writeFile(path, "old contents\r\n");
        bool thrown = false;
        try {
            // The progress callback serves as the point of failure. This message comes after the
            // first document is converted and before the final write to disk, so the exception
            // crosses the writer in the middle of its work.
            writeWorkFile(path, goldenRecord(dir.path()), [](const QString &text, int) {
                if (text.startsWith(QStringLiteral("Сохранение")))
                    throw IoError(QStringLiteral("stop"));
            });
        } catch (const IoError &) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(readFile(path), QByteArray("old contents\r\n"));
        // The pattern also matches longer names that begin with "work.ldx", so a temporary file
        // left beside the target would show up.
        QCOMPARE(QDir(dir.path()).entryList({"work.ldx*"}, QDir::Files | QDir::Hidden), QStringList({"work.ldx"}));
    }

    void unencodableNameIsRefusedBeforeWriting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("work.ldx");
        writeFile(path, "old\r\n");
        WorkRecord rec = minimalRecord();
        // These characters have no code in cp1251. The document does not exist either, which alone
        // would only skip the row, so the exception has to come from the name.
        rec.attachments = {{QStringLiteral("日本.doc"), dir.path()}};
        QVERIFY_THROWS_EXCEPTION(Error, writeWorkFile(path, rec));
        QCOMPARE(readFile(path), QByteArray("old\r\n"));
    }

    void unwritableTargetThrows()
    {
        QVERIFY_THROWS_EXCEPTION(IoError, writeWorkFile(QStringLiteral("/nonexistent-folder/w.ldx"), minimalRecord()));
    }

    void progressTexts()
    {
        QTemporaryDir dir;
        writeGoldenDocuments(dir.path());
        WorkRecord rec = goldenRecord(dir.path());
        // Two documents of equal size make the percentages predictable: 127 of 254 bytes is 50%.
        // The missing one between them gets its first message but adds nothing to the total.
        QVERIFY(QFile::copy(dir.filePath("a.bin"), dir.filePath("b.bin")));
        rec.attachments = {{QStringLiteral("a.bin"), dir.path()}, {QStringLiteral("нет.doc"), dir.path()},
                           {QStringLiteral("b.bin"), dir.path()}};
        QStringList seen;
        writeWorkFile(dir.filePath("w.ldx"), rec, [&](const QString &text, int percent) {
            // A negative percent marks a stage message that carries no progress value.
            seen << (percent < 0 ? text : text + QStringLiteral(" %1%").arg(percent));
        });
        // One run over the whole save: half at the first of two equal files, the end
        // only once the file is on the disk.
        QCOMPARE(seen, QStringList({QStringLiteral("Запись личных данных"), QStringLiteral("Обработка файла a.bin"),
                                    QStringLiteral("Преобразование a.bin"), QStringLiteral("Сохранение a.bin 50%"),
                                    QStringLiteral("Обработка файла нет.doc"), QStringLiteral("Обработка файла b.bin"),
                                    QStringLiteral("Преобразование b.bin"), QStringLiteral("Сохранение b.bin 99%"),
                                    QStringLiteral("Запись файла на диск"), QStringLiteral("Сохранено 100%")}));
    }

    void recordFromShortListKeepsTail()
    {
        TDataChild rec;
        for (int i = 0; i < 25; ++i)
            rec[size_t(i)] = "old" + QByteArray::number(i);
        Lines twenty;
        for (int i = 0; i < 20; ++i)
            twenty.append("new" + QByteArray::number(i));
        // Only as many fields change as there are lines: 20 lines replace slots 0 to 19, and slots
        // 20 to 24 keep what they had.
        linesToRecord(twenty, rec);
        QCOMPARE(rec[0], QByteArray("new0"));
        QCOMPARE(rec[19], QByteArray("new19"));
        for (int i = 20; i < 25; ++i)
            QCOMPARE(rec[size_t(i)], "old" + QByteArray::number(i));
        QCOMPARE(recordToLines(rec).size(), 25);
    }

    void attachmentLookup_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("number"); // of the f-tag found; 0 none
        QTest::newRow("case folded, first wins") << QByteArray("report.doc") << 2;
        QTest::newRow("upper case, trimmed") << QByteArray(" REPORT.DOC\t") << 2;
        // An empty query could be taken to equal the absent name of f1; it must find nothing
        // instead.
        QTest::newRow("nameless f1 matches nothing") << QByteArray("") << 0;
        QTest::newRow("absent") << QByteArray("other.doc") << 0;
        QTest::newRow("Cyrillic case is not folded") << cp("ОТЧЁТ.doc") << 0;
    }
    void attachmentLookup()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, number);
        QTemporaryDir dir;
        const QString path = dir.filePath("w.ldx");
        writeFile(path, handMadeWork());
        const TagRange found = findAttachment(path, name);
        if (number == 0) {
            QCOMPARE(found, TagRange());
        } else {
            // The expected range is reached by descending from w through files to the numbered
            // tag, so the lookup is checked for the right position and not merely for a hit.
            const TagRange files = FindTag(path, FindTag(path, kWholeText, "w"), "files");
            QCOMPARE(found, FindTag(path, files, "f" + QByteArray::number(number)));
        }
        QCOMPARE(findAttachment(dir.filePath("missing.ldx"), name), TagRange());
    }

    void decodeStoredAttachment()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("w.ldx");
        writeFile(path, handMadeWork());
        QCOMPARE(decodeAttachment(path, findAttachment(path, "report.doc")), std::optional<QByteArray>("JK"));
        // No data lines means an empty document, which is a success: the optional holds an empty
        // array and is not itself empty.
        QCOMPARE(decodeAttachment(path, findAttachment(path, "empty.doc")), std::optional<QByteArray>(QByteArray()));
        // Names are listed as stored, blanks included. The nameless f1 keeps an empty entry, so
        // index i still stands for f-tag i + 1.
        QCOMPARE(attachmentNames(path), Lines({"", "  Report.doc ", "REPORT.DOC", "empty.doc"}));
    }

    void decodeHex_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("bytes");
        // The length is spelled out because the first byte is NUL; read as a C string, the
        // expected value would be empty.
        QTest::newRow("upper") << Lines{"00FF7F"} << true << QByteArray("\x00\xFF\x7F", 3);
        QTest::newRow("lower") << Lines{"abcdef"} << true << QByteArray("\xAB\xCD\xEF");
        // Digits run on across line ends, so 4, 14 and 2 are read as 41 42. Pairing within each
        // line would fail here.
        QTest::newRow("odd lines pair across") << Lines{"4", "14", "2"} << true << QByteArray("AB");
        QTest::newRow("blanks ignored") << Lines{" 41 42\t", ""} << true << QByteArray("AB");
        QTest::newRow("no lines") << Lines{} << true << QByteArray();
        // One bad character, or a digit left without its partner, fails the whole decoding; the
        // bytes before it are not returned.
        QTest::newRow("foreign character") << Lines{"41G2"} << false << QByteArray();
        QTest::newRow("odd digit count") << Lines{"414"} << false << QByteArray();
    }
    void decodeHex()
    {
        QFETCH(Lines, lines);
        QFETCH(bool, valid);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> got = decodeHexLines(lines);
        QCOMPARE(got.has_value(), valid);
        if (valid)
            QCOMPARE(*got, bytes);
    }

    void encodeLinesOfAnyLength()
    {
        // Full lines and a last one long enough for the block encoder's overlapping tail.
        QByteArray in;
        // These 402 bytes give 804 digits: three full lines of 254 and a last one of 42.
        for (int i = 0; i < 127 * 3 + 21; ++i)
            in.append(char(i * 31 + i / 7));
        QByteArray expected;
        const QByteArray hex = in.toHex().toUpper();
        // The reference uses Qt's own hex conversion, cut every 254 digits. The last piece gets
        // its CRLF too, so the total is 804 + 4 * 2 = 812 bytes.
        for (qsizetype i = 0; i < hex.size(); i += 254)
            expected += hex.mid(i, 254) + "\r\n";
        // The encoder writes into memory sized by the caller, so encodedHexSize must count the
        // line breaks as well as the digits. The returned length is checked against it.
        QByteArray out(qsizetype(encodedHexSize(size_t(in.size()))), '\0');
        const size_t n = encodeHexLines(reinterpret_cast<const unsigned char *>(in.constData()), size_t(in.size()), out.data());
        QCOMPARE(qsizetype(n), out.size());
        QCOMPARE(out, expected);
        QCOMPARE(decodeHexLines(splitLinesAnyBreak(out)), std::optional<QByteArray>(in));
    }

    // The one-pass reader must answer what the tagged primitives answer on the file,
    // however oddly the file is laid out.
    void readerAgreesWithPrimitives_data()
    {
        // Rows hold only a layout and no expected result, because the primitives supply the
        // reference answer when the test runs.
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray head = "[level]\r\nw\r\n[/level]\r\n";
        QTest::newRow("as written") << handMadeWork();
        QTest::newRow("first data unclosed") << head + "[w]\r\n[data]\r\n[data]\r\n[group]\r\n4\r\n[/group]\r\n[/data]\r\n[/w]\r\n";
        QTest::newRow("data nested in data") << head + "[w]\r\n[data]\r\n[data]\r\n[a1]\r\nX\r\n[/a1]\r\n[/data]\r\n[theme]\r\nT\r\n[/theme]\r\n[/data]\r\n[/w]\r\n";
        QTest::newRow("data before w") << head + "[data]\r\n[group]\r\n9\r\n[/group]\r\n[/data]\r\n[w]\r\n[data]\r\n[group]\r\n3\r\n[/group]\r\n[/data]\r\n[/w]\r\n";
        QTest::newRow("first w unclosed") << head + "[w]\r\n[w]\r\n[data]\r\n[group]\r\n1\r\n[/group]\r\n[/data]\r\n[/w]\r\n";
        QTest::newRow("first w unclosed, a data block before the inner w") << head + "[w]\r\n[data]\r\n[group]\r\n1\r\n[/group]\r\n[/data]\r\n[w]\r\n[data]\r\n[group]\r\n2\r\n[/group]\r\n[/data]\r\n[/w]\r\n";
        // The first data block opens inside w but closes after [/w], so the outcome depends on
        // keeping the search within the range of w.
        QTest::newRow("data outside the w it opens in") << head + "[w]\r\n[data]\r\n[/w]\r\n[/data]\r\n[w]\r\n[data]\r\n[a1]\r\nY\r\n[/a1]\r\n[/data]\r\n[/w]\r\n";
        // Line ends are mixed here: LF alone throughout, and a CR in the middle of a line. Both
        // sides must agree on what ends a line.
        QTest::newRow("mixed case, blanks, LF only, lone CR") << QByteArray("  [LEVEL] \nw\n[/Level]\n[W]\n\t[Data]\n[A1]\nA\rB\n[/a1]\n[/a1]\n[a2]\n[/DATA]\n[/w]");
        QTest::newRow("empty level, slash names") << QByteArray("[level]\r\n[/level]\r\n[w]\r\n[data]\r\n[/a1]\r\nq\r\n[//a1]\r\n[/data]\r\n[/w]\r\n");
        QTest::newRow("no w") << head + "[data]\r\n[group]\r\n1\r\n[/group]\r\n[/data]\r\n";
        QTest::newRow("attachments nested and nameless") << head + "[w]\r\n[data]\r\n[/data]\r\n[files]\r\n[f1]\r\n[f2]\r\n[name]\r\nin.doc\r\n[/name]\r\n[/f2]\r\n[name]\r\n[/name]\r\n[/f1]\r\n[f3]\r\n[/f3]\r\n[/files]\r\n[/w]\r\n";
        QTest::newRow("long name line") << head + "[w]\r\n[files]\r\n[f1]\r\n[name]\r\n" + QByteArray(70000, 'n') + "\r\n[/name]\r\n[/f1]\r\n[/files]\r\n[/w]\r\n";
    }
    void readerAgreesWithPrimitives()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("w.ldx");
        writeFile(path, bytes);
        // The content key and the attachment list are requested explicitly, as both are compared
        // below.
        const WorkReader r(path, WorkReader::Key | WorkReader::Attachments);
        QCOMPARE(r.isWorkLevel(), isWorkLevelFile(path));
        const TagRange w = FindTag(path, kWholeText, "w");
        QCOMPARE(r.wRange(), w);
        // Without a w there is nothing to search in, and the reader must then report an unset
        // range too.
        const TagRange data = w.found() ? FindTag(path, w, "data") : TagRange();
        QCOMPARE(r.dataRange(), data);
        // The odd tags have a purpose: "A2" differs in case from a stored tag, "data" asks for a
        // block nested in its own kind, and "/a1" is closed by [//a1].
        for (const QByteArray tag : {"group", "theme", "a1", "A2", "data", "/a1", "/"})
            QCOMPARE(r.lines(tag), data.found() ? ReadTag(path, tag, data) : std::optional<Lines>());
        QCOMPARE(r.contentKey(), ContentKey(path));

        QList<TagRange> ranges;
        Lines names;
        const TagRange files = w.found() ? FindTag(path, w, "files") : TagRange();
        // Numbers are tried upwards until one is missing, so f1, f2 and f4 would give two entries.
        // The reader has to stop at the same gap.
        for (int k = 1; files.found(); ++k) {
            const TagRange fk = FindTag(path, files, "f" + QByteArray::number(k));
            if (!fk.found())
                break;
            ranges << fk;
            names << firstLine(ReadTag(path, "name", fk));
        }
        QCOMPARE(r.attachments().size(), ranges.size());
        for (int i = 0; i < ranges.size(); ++i) {
            QCOMPARE(r.attachments().at(i).range, ranges.at(i));
            // The reader keeps a missing name apart from an empty one; value_or turns both into an
            // empty string for this comparison.
            QCOMPARE(r.attachments().at(i).name.value_or(QByteArray()), names.at(i));
        }
    }

    void attachmentFileName_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << cp("отчёт.doc") << QStringLiteral("отчёт.doc");
        // Either kind of slash separates folders, and only the last part is kept.
        QTest::newRow("windows path") << QByteArray("..\\..\\run.exe") << QStringLiteral("run.exe");
        QTest::newRow("unix path") << QByteArray("/etc/passwd") << QStringLiteral("passwd");
        QTest::newRow("drive") << QByteArray("C:evil.doc") << QStringLiteral("evil.doc");
        QTest::newRow("dot dot") << QByteArray("..") << QString();
        QTest::newRow("blank") << QByteArray("  ") << QString();
        // The explicit length of 11 keeps the bytes after the NUL, which a plain literal would cut
        // off.
        QTest::newRow("nul inside") << QByteArray("re\0port.doc", 11) << QStringLiteral("report.doc");
        // Control characters go before the name is judged; what remains is "..", which is refused
        // with an empty result.
        QTest::newRow("controls around a dot dot") << QByteArray("\x01.\x7F.\t") << QString();
        QTest::newRow("line break before a path") << QByteArray("a\r\n/b.doc") << QStringLiteral("b.doc");
    }
    void attachmentFileName()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, name);
        // The qualification is required: inside the class, the plain name means this test slot and
        // hides the function.
        QCOMPARE(lumo::attachmentFileName(stored), name);
    }

    void mandatoryCheck_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("theme");
        QTest::addColumn<int>("authors");
        QTest::addColumn<MissingItem>("missing");
        QTest::newRow("complete") << 2 << QByteArray("1.2") << QByteArray("T") << 1 << MissingItem::None;
        // Everything is missing here, yet a single item is reported, and it is the group.
        QTest::newRow("no group first") << 0 << QByteArray() << QByteArray() << 0 << MissingItem::Group;
        QTest::newRow("no section") << 2 << QByteArray(" ") << QByteArray("T") << 1 << MissingItem::Section;
        QTest::newRow("blank theme") << 2 << QByteArray("1.2") << QByteArray("  ") << 1 << MissingItem::Theme;
        // In smallConfig section 7 has a theme line, so a blank theme is accepted. Section 9 has
        // an entry without a line, so its theme still has to be given.
        QTest::newRow("theme fixed by section") << 2 << QByteArray("7") << QByteArray() << 1 << MissingItem::None;
        QTest::newRow("empty fixed entry fixes nothing") << 2 << QByteArray("9") << QByteArray() << 1 << MissingItem::Theme;
        QTest::newRow("no author") << 2 << QByteArray("1.2") << QByteArray("T") << 0 << MissingItem::Author;
    }
    void mandatoryCheck()
    {
        QFETCH(int, group);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, theme);
        QFETCH(int, authors);
        QFETCH(MissingItem, missing);
        WorkRecord r;
        r.group = group;
        r.section = section;
        r.theme = theme;
        // Blank authors are enough, because the check passes with one whose fields are all empty.
        for (int i = 0; i < authors; ++i)
            r.authors.append(TDataChild());
        QCOMPARE(missingMandatory(r, smallConfig()), missing);
    }

    void sectionRules()
    {
        WorkRecord r = minimalRecord();
        r.supervisors = {TDataTeach{"S", "N", "P", "W", "", ""}};
        r.section = "7";
        applySectionRules(r, smallConfig());
        // The fixed theme replaces the "T" already in the record. The supervisor stays, since 7 is
        // not listed under noteacher.
        QCOMPARE(r.theme, cp("Конкурс изобретательных"));
        QCOMPARE(r.supervisors.size(), 1);

        r.section = "5.1";
        r.theme = "Mine";
        applySectionRules(r, smallConfig());
        // Section 5.1 is the reverse case: it has no fixed theme, so "Mine" stays, but its
        // noteacher entry empties the supervisor list.
        QCOMPARE(r.theme, QByteArray("Mine"));
        QVERIFY(r.supervisors.isEmpty());
        QTemporaryDir dir;
        writeWorkFile(dir.filePath("w.ldx"), r);
        QVERIFY(!HasTag(dir.filePath("w.ldx"), kWholeText, "t1"));
    }

private:
    static Lines smallConfig()
    {
        // A fixed theme is the line between a section's own tags, and noteacher lists section
        // numbers. Both blocks lie inside the outer symposyoms block, after an inner one of the
        // same name.
        return {"[symposyoms]", "[symposyoms]", "[7]X", "[/symposyoms]", "[standart_theme]", "[7]",
                cp("Конкурс изобретательных"), "[/7]", "[9]", "[/9]", "[/standart_theme]", "[noteacher]", "5.1",
                "[/noteacher]", "[/symposyoms]"};
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestWorkFile)
#include "tst_workfile.moc"
