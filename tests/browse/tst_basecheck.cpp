// The check of a whole base and its statistics, on small planted bases.
#include "browse/basecheck.h"
#include "browse/basescan.h"
#include "browse/basestats.h"
#include "config/config.h"
#include "store/attachments.h"
#include "store/database.h"
#include "store/linereader.h"
#include "store/nominations.h"
#include "store/schoolfile.h"
#include "store/workfile.h"
#include "generator/workgenerator.h"
#include "store/workwriter.h"
#include "testfiles.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::test;

Q_DECLARE_METATYPE(lumo::ProblemKind)

namespace {

// Records hold single-byte text, while a Cyrillic letter in a UTF-8 literal takes two bytes, hence
// the conversion.
QByteArray c(const char *utf8)
{
    return cp(QString::fromUtf8(utf8));
}

// A work the data-entry program would accept and the check passes.
WorkRecord cleanWork(int group, const QByteArray &section, const char *surname, const char *theme)
{
    WorkRecord r;
    r.group = group;
    r.section = section;
    r.theme = c(theme);
    // Slots not set here stay empty, and the check must accept that. Slot 7, the grade, is one it
    // does require: the missing-field work below clears it.
    TDataChild a{};
    a[0] = c(surname);
    a[1] = c("Анна");
    a[2] = c("Петровна");
    a[6] = c("МОУ лицей №5");
    a[7] = c("9 класс");
    r.authors = {a};
    TDataTeach t{};
    t[0] = c("Сидорова");
    t[1] = c("Мария");
    t[2] = c("Ивановна");
    t[3] = c("учитель физики");
    r.supervisors = {t};
    return r;
}

// Fills the school lines with a dummy word except the one at blankLine. The default -1 equals no
// index, so the file comes out complete.
void writeSchool(const QString &base, int blankLine = -1)
{
    std::array<QByteArray, kSchoolLineCount> data;
    for (int i = 0; i < kSchoolLineCount; ++i)
        data[size_t(i)] = i == blankLine ? QByteArray() : c("поле");
    writeFile(base + QStringLiteral("info.ldx"), schoolFileBytes(data));
}

} // namespace

// initTestCase() plants one base, and the tests of problem kinds and texts only read it. The
// school, scanner and statistics tests build temporary bases of their own and share just the
// configuration, so they cannot disturb the planted files.
class TestBaseCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ends with a slash; relative paths are appended to it as they are.
    QString m_base;
    ConfigLines m_config;
    // The folder that holds report.doc, not the path of the file itself.
    QString m_attachmentSource;
    QMap<QString, QList<ProblemKind>> m_planted; // relative path -> what the check must name

    // Writes the record with the real writer and notes the expected kinds under the relative path.
    // An empty list means the file must pass; planting the same path again replaces both file and
    // expectation.
    void plant(const QString &rel, const WorkRecord &r, QList<ProblemKind> kinds)
    {
        const QString path = m_base + rel;
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeWorkFile(path, r);
        m_planted[rel] = kinds;
    }
    // For content the writer would not produce itself, mostly the output of edited().
    void plantBytes(const QString &rel, const QByteArray &bytes, QList<ProblemKind> kinds)
    {
        writeFile(m_base + rel, bytes);
        m_planted[rel] = kinds;
    }
    // The work as the writer writes it (with one attachment when asked), then edited as bytes.
    QByteArray edited(const WorkRecord &base, const QByteArray &from, const QByteArray &to, bool attachment = true)
    {
        WorkRecord r = base;
        if (attachment)
            r.attachments = {{QStringLiteral("report.doc"), m_attachmentSource}};
        // Kept outside the base folder, so the check never meets this scratch file as a work.
        const QString tmp = m_dir.path() + QStringLiteral("/tmp.ldx");
        writeWorkFile(tmp, r);
        QByteArray bytes = readFile(tmp);
        // Only the first match is replaced, and without a match the bytes come back unedited. An
        // empty search text matches at 0 and replaces nothing, which is how the clean work with an
        // attachment is made.
        const int at = bytes.indexOf(from);
        if (at >= 0)
            bytes.replace(at, from.size(), to);
        return bytes;
    }

private slots:
    void initTestCase()
    {
        m_base = m_dir.path() + QStringLiteral("/base/");
        m_config = LoadConfig().value();
        m_attachmentSource = m_dir.path() + QStringLiteral("/src");
        // The byte 'x' is 0x78, so the attachment is stored as a run of 7878..., which a later
        // case searches for and spoils.
        writeFile(m_attachmentSource + QStringLiteral("/report.doc"), QByteArray(300, 'x'));
        // A complete school file keeps the planted base free of a School problem, which would add
        // a path that is not in m_planted.
        writeSchool(m_base);

        using K = ProblemKind;
        plant(QStringLiteral("2/LumoDataFile(1).ldx"), cleanWork(2, "1.1", "ИВАНОВА", "Солнечные часы"), {});
        plant(QStringLiteral("3/LumoDataFile(1).ldx"), cleanWork(3, "5.3", "ПЕТРОВА", "Рифма у Пушкина"), {});
        plant(QStringLiteral("1/LumoDataFile(1).ldx"), cleanWork(1, "14.2", "КОЗЛОВА", "Мир кристаллов"), {});
        // A clean work with a sound attachment.
        plantBytes(QStringLiteral("2/LumoDataFile(2).ldx"),
                   edited(cleanWork(2, "2.2", "ОРЛОВА", "Кристаллы соли"), QByteArray(), QByteArray()), {});

        // The same file twice, and the same author and title in two different files.
        const WorkRecord twice = cleanWork(3, "2.3", "ЗАЙЦЕВА", "Пчёлы");
        // Identical records give identical bytes, and both copies are reported, not just the
        // second.
        plant(QStringLiteral("3/LumoDataFile(2).ldx"), twice, {K::SameWork});
        plant(QStringLiteral("3/LumoDataFile(3).ldx"), twice, {K::SameWork});
        // The pair differs in letter case, in the doubled blank of the title and in the section,
        // yet must still be matched by author and title. The differing bytes keep it from counting
        // as the same work.
        WorkRecord likely = cleanWork(2, "2.3", "ВОЛКОВА", "Жизнь  муравьёв");
        plant(QStringLiteral("2/LumoDataFile(3).ldx"), likely, {K::LikelyDuplicate});
        likely.theme = c("жизнь муравьёв");
        likely.authors[0][0] = c("Волкова");
        likely.section = "2.5";
        plant(QStringLiteral("2/LumoDataFile(4).ldx"), likely, {K::LikelyDuplicate});

        WorkRecord noGrade = cleanWork(2, "1.2", "ЛЕБЕДЕВА", "Ветряк");
        noGrade.authors[0][7].clear();
        plant(QStringLiteral("2/LumoDataFile(5).ldx"), noGrade, {K::MissingField});
        WorkRecord noTeacher = cleanWork(2, "1.3", "СОКОЛОВА", "Чистая вода");
        noTeacher.supervisors.clear();
        plant(QStringLiteral("2/LumoDataFile(6).ldx"), noTeacher, {K::NoSupervisor});
        // This code is missing from the configuration altogether, whereas the 1.1 in the next case
        // exists but is not offered to group 1.
        plant(QStringLiteral("2/LumoDataFile(7).ldx"), cleanWork(2, "99.9", "МОРОЗОВА", "Снег"), {K::UnknownSection});
        plant(QStringLiteral("1/LumoDataFile(2).ldx"), cleanWork(1, "1.1", "НОВИКОВА", "Маятник"), {K::SectionNotOffered});
        // The record says group 3 while the file lies in folder 2; the section suits the group, so
        // only the folder is wrong.
        plant(QStringLiteral("2/LumoDataFile(8).ldx"), cleanWork(3, "1.4", "ФЁДОРОВА", "Сплавы"), {K::GroupFolder});
        WorkRecord badGroup = cleanWork(2, "1.5", "ЕГОРОВА", "Пожарная безопасность");
        // Puts a stray byte after the digit, so the group line no longer is a plain number. No
        // attachment is needed for this case.
        plantBytes(QStringLiteral("2/LumoDataFile(9).ldx"), edited(badGroup, "[group]\r\n2\r\n", "[group]\r\n2\xE0\r\n", false),
                   {K::BadGroup});
        // Z is no hex digit, so the attachment no longer decodes while the rest of the file stays
        // intact.
        plantBytes(QStringLiteral("2/LumoDataFile(10).ldx"),
                   edited(cleanWork(2, "3.2", "ПАВЛОВА", "Шифры"), "7878", "78Z8"), {K::AttachmentData});
        // The line ends in the search text make it match the name only as a whole line. The new
        // name would lead out of the folder an attachment is unpacked to.
        plantBytes(QStringLiteral("2/LumoDataFile(11).ldx"),
                   edited(cleanWork(2, "3.3", "СЕМЁНОВА", "Игры"), "\r\nreport.doc\r\n", "\r\n../../report.doc\r\n"),
                   {K::AttachmentName});
        // With neither author nor title the work is named Damaged alone; the missing fields are
        // not listed on top of that.
        WorkRecord empty = cleanWork(2, "4.1", "", "");
        empty.authors.clear();
        empty.theme.clear();
        plant(QStringLiteral("2/LumoDataFile(12).ldx"), empty, {K::Damaged});
    }

    // Each planted file carries exactly its problem; the clean ones carry none.
    void namesExactlyThePlantedProblems()
    {
        const BaseCheckResult result = checkBase(m_config, m_base);
        // Seeded with an empty list per planted file, so clean files can be compared too. A
        // problem in a file that was not planted adds a key and shows up in the size comparison
        // below.
        QMap<QString, QList<ProblemKind>> found;
        for (const QString &rel : m_planted.keys())
            found[rel];
        for (const BaseProblem &p : result.problems)
            found[relativeToBase(m_base, p.path)].append(p.kind);
        // Lists are compared whole, so an extra, missing or repeated kind fails, and the message
        // names the file.
        for (auto it = m_planted.cbegin(); it != m_planted.cend(); ++it)
            QVERIFY2(found.value(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(found.size(), m_planted.size());
        // Even the damaged file counts as a work in the result.
        QCOMPARE(result.works.size(), m_planted.size());
    }

    // The texts say which file is the other copy and which field is missing.
    void descriptionsNameWhatIsWrong()
    {
        const BaseCheckResult result = checkBase(m_config, m_base);
        QStringList texts;
        for (const BaseProblem &p : result.problems)
            texts << relativeToBase(m_base, p.path) + QStringLiteral(": ") + p.text;
        // Each copy points to the other one: the text for file (2) names file (3).
        QVERIFY(texts.contains(QStringLiteral("3/LumoDataFile(2).ldx: Та же работа записана ещё раз: 3/LumoDataFile(3).ldx")));
        QVERIFY(texts.contains(QStringLiteral("2/LumoDataFile(5).ldx: У автора не заполнено: класс")));
        QVERIFY(texts.contains(QStringLiteral("2/LumoDataFile(8).ldx: В работе указана 3 возрастная группа, а лежит она в папке «2»")));
        QVERIFY(texts.contains(QStringLiteral("1/LumoDataFile(2).ldx: Секция «1.1» не предлагается группе «1 возрастная группа»")));
        const QString report = checkReportText(result, m_base);
        // The report puts path, author and title on one line and the problem indented beneath it.
        QVERIFY(report.contains(QStringLiteral("2/LumoDataFile(7).ldx — МОРОЗОВА Анна Петровна, «Снег»\n  - Секции «99.9» нет в конфигурации\n")));
    }

    void school_data()
    {
        QTest::addColumn<int>("state"); // -2 no file, -1 complete, else the blank data line
        QTest::addColumn<QString>("expected");
        QTest::newRow("complete") << -1 << QString();
        QTest::newRow("missing") << -2 << QStringLiteral("Нет сведений об учебном заведении");
        // The enumerator is the index of the data line, so it doubles as the line to leave blank.
        QTest::newRow("no address") << int(SchoolAddressLine) << QStringLiteral("не заполнено: Адрес");
        QTest::newRow("no city") << int(SchoolCityLine) << QStringLiteral("не заполнено: Город");
        QTest::newRow("number is optional") << int(InstitutionNumberLine) << QString();
    }
    void school()
    {
        QFETCH(int, state);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString base = dir.path() + QStringLiteral("/");
        // State -1 goes straight through as writeSchool's "no blank line"; only -2 leaves the file
        // out.
        if (state != -2)
            writeSchool(base, state);
        const BaseCheckResult result = checkBase(m_config, base);
        // The base holds no works, so whatever is reported can only concern the school file.
        QCOMPARE(result.problems.size(), expected.isEmpty() ? 0 : 1);
        if (!expected.isEmpty()) {
            QCOMPARE(result.problems[0].kind, ProblemKind::School);
            QVERIFY2(result.problems[0].text.contains(expected), qPrintable(result.problems[0].text));
        }
    }

    // The fast check gives the decoder's answer on every kind of line.
    void hexCheckerAgreesWithDecoder_data()
    {
        // Rows carry no expected verdict: the decoder's own answer is the reference.
        QTest::addColumn<QByteArrayList>("lines");
        // 64 digits, long enough for the block-wise test to run before the odd character arrives.
        const QByteArray block(64, 'A');
        QTest::newRow("writer's form") << QByteArrayList{block + "0123456789ABCDEF", "FF"};
        QTest::newRow("lower case") << QByteArrayList{"abcdef0123456789abcd"};
        // 65 digits and then 1 make 66, an even total, so a half pair has to be carried over the
        // line end.
        QTest::newRow("odd line paired with the next") << QByteArrayList{block + "A", "B"};
        // 64 + 3 = 67 digits leave one without a partner.
        QTest::newRow("odd in all") << QByteArrayList{block + "ABC"};
        QTest::newRow("blanks ignored") << QByteArrayList{"AB CD\t", block};
        // The bad letter sits at index 31, the last place of the first 32 characters; the next row
        // uses index 15, the last of the first 16.
        QTest::newRow("foreign letter in a block") << QByteArrayList{block.left(31) + "G" + block};
        QTest::newRow("foreign byte at a block's end") << QByteArrayList{block.left(15) + "\xC0" + block};
        QTest::newRow("high byte after blocks") << QByteArrayList{block + "\xFF"};
        QTest::newRow("empty") << QByteArrayList{};
    }
    void hexCheckerAgreesWithDecoder()
    {
        QFETCH(QByteArrayList, lines);
        HexChecker checker;
        // One checker takes the lines one after another, so its state must survive between calls.
        for (const QByteArray &l : lines)
            checker.feed(std::string_view(l.constData(), size_t(l.size())));
        QCOMPARE(checker.ok(), decodeHexLines(lines).has_value());
    }

    // Random stretches with line ends, blanks, both cases and now and then a foreign byte,
    // at every distance from the fast test's blocks: fed whole, as the scan feeds them.
    void hexCheckerAgreesOnRandomStretches()
    {
        // A fixed seed makes a failing stretch come up again on the next run.
        QRandomGenerator gen(3);
        const QByteArray alphabet = "0123456789ABCDEFabcdef \t\r\n";
        for (int iter = 0; iter < 3000; ++iter) {
            QByteArray stretch;
            const int n = gen.bounded(300);
            // About one character in 500 is drawn from all 256 byte values. Stretches average some
            // 150 characters, so most contain no such byte and valid input is exercised as well.
            for (int i = 0; i < n; ++i)
                stretch += gen.bounded(500) == 0 ? char(gen.bounded(256)) : alphabet[gen.bounded(int(alphabet.size()))];
            HexChecker checker;
            checker.feed(std::string_view(stretch.constData(), size_t(stretch.size())));
            if (checker.ok() != decodeHexLines({stretch}).has_value())
                QFAIL(stretch.toPercentEncoding().constData());
        }
    }

    // The one-pass scan reads what the file primitives read, on layouts that try it.
    void scanAgreesWithTheFileReaders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Leaves [w] and its [data] open; the rows add the closing tags in their own way.
        const QByteArray head = "[level]\r\nw\r\n[/level]\r\n[w]\r\n[data]\r\n[group]\r\n2\r\n[/group]\r\n"
                                "[section]\r\n1.1\r\n[/section]\r\n[theme]\r\nT\r\n[/theme]\r\n[a1]\r\nA\r\nB\r\n[/a1]\r\n";
        QTest::newRow("plain") << head + "[/data]\r\n[files]\r\n[f1]\r\n[name]\r\nx.doc\r\n[/name]\r\n[data]\r\nA0\r\n[/data]\r\n[/f1]\r\n[/files]\r\n[/w]\r\n";
        QTest::newRow("LF only, no last line end") << QByteArray(head + "[/data]\r\n[files]\r\n[/files]\r\n[/w]").replace("\r\n", "\n");
        // The data lines A and B form a single byte only when joined, and the closing tag differs
        // from the opening one in case and blanks.
        QTest::newRow("blanks before tags, upper case") << QByteArray(head + "[/data]\r\n[FILES]\r\n\t [f1]\r\n[name]\r\n y \r\n[/name]\r\n[data]\r\nA\r\nB\r\n[/data]\r\n[/f1]\r\n[/files]\r\n  [/W]  \r\n");
        // The brackets in a[1].doc must not be taken for a tag, and AZ must be reported as not
        // decoding.
        QTest::newRow("bracket inside text") << head + "[/data]\r\n[files]\r\n[f1]\r\n[name]\r\na[1].doc\r\n[/name]\r\n[data]\r\nAZ\r\n[/data]\r\n[/f1]\r\n[/files]\r\n[/w]\r\n";
        // Here f1 has no data and f2 has no name, so both absent parts are covered along with the
        // carriage return inside a name.
        QTest::newRow("lone CR in a line") << head + "[/data]\r\n[files]\r\n[f1]\r\n[name]\r\nq\rz\r\n[/name]\r\n[/f1]\r\n[f2]\r\n[data]\r\n\r\n[/data]\r\n[/f2]\r\n[/files]\r\n[/w]\r\n";
        QTest::newRow("unclosed w") << head + "[/data]\r\n[files]\r\n[/files]\r\n";
        // The title T turns into a line that looks like the opening tag of an author.
        QTest::newRow("text line read as a tag") << QByteArray(head).replace("T\r\n", "[a1]\r\n") + "[/data]\r\n[/w]\r\n";
        QTest::newRow("empty") << QByteArray();
    }
    void scanAgreesWithTheFileReaders()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/w.ldx");
        writeFile(path, bytes);
        WorkScanner scanner;
        const WorkScan s = scanner.scan(path, WorkScanner::Key::Full);
        QCOMPARE(s.key, ContentKey(path));
        const WorkReader r(path);
        QCOMPARE(s.hasW, r.hasW());
        // Without a [w] part the remaining readers have no range to search, so only the key and
        // this flag are compared.
        if (!r.hasW())
            return;
        // Keeps a tag that is absent (nullopt) apart from one that is present but empty, as the
        // scan does.
        const auto field = [&r](const char *tag) { return r.lines(tag) ? std::optional<QByteArray>(r.field(tag)) : std::nullopt; };
        QCOMPARE(s.group, field("group"));
        QCOMPARE(s.section, field("section"));
        QCOMPARE(s.theme, field("theme"));
        QCOMPARE(s.authors, r.authors());
        const Lines names = attachmentNames(path);
        QCOMPARE(s.attachments.size(), names.size());
        const TagRange files = FindTag(path, r.wRange(), "files");
        for (int k = 0; k < names.size(); ++k) {
            // Attachment tags count from 1, so index 0 is looked up as f1.
            const TagRange fk = FindTag(path, files, "f" + QByteArray::number(k + 1));
            // The reader's list gives an empty name where the scan gives none, hence the fallback
            // before comparing.
            QCOMPARE(s.attachments[k].name.value_or(QByteArray()), names[k]);
            QCOMPARE(s.attachments[k].decodes, decodeAttachment(path, fk).has_value());
        }
    }

    // The counts of a generated base against counts made here with the work reader.
    void statisticsMatchIndependentCounts()
    {
        QTemporaryDir dir;
        const QString base = dir.path() + QStringLiteral("/base/");
        const QStringList files = generateBase(base, m_config, 60, 0, 7);
        // Some nominations, one of them with the young jury's diploma.
        WriteNomination(base, files[0], "1;9;0");
        WriteNomination(base, files[1], "4;5;1");
        WriteNomination(base, files[2], "2;7;0");
        WriteNomination(base, files[3], "0;0;1");

        // Pairs hold works first and participants second, tallied file by file so that
        // baseStatistics() is not checked against itself.
        QMap<int, QPair<int, int>> byGroup;
        QMap<QByteArray, QPair<int, int>> bySection;
        int works = 0, participants = 0, young = 0;
        std::array<int, kDiplomaCount> diplomas{};
        for (const QString &f : files) {
            const WorkReader r(f);
            const int authors = int(r.authors().size());
            ++works;
            participants += authors;
            byGroup[r.field("group").toInt()].first += 1;
            byGroup[r.field("group").toInt()].second += authors;
            bySection[r.field("section")].first += 1;
            bySection[r.field("section")].second += authors;
            // Read for every file, with or without a nomination written above, so the diploma
            // counts add up to the number of works.
            const NominationRecord n = ParseNomination(ReadNomination(base, f));
            ++diplomas[size_t(n.diploma)];
            young += n.young ? 1 : 0;
        }

        const BaseStats s = baseStatistics(m_config, base);
        QCOMPARE(s.total.works, works);
        QCOMPARE(s.total.participants, participants);
        for (const GroupStat &g : s.groups) {
            // value() yields 0 and 0 for a group without works, so such a group must be reported
            // with zero counts.
            QCOMPARE(g.count.works, byGroup.value(g.group).first);
            QCOMPARE(g.count.participants, byGroup.value(g.group).second);
        }
        QCOMPARE(s.groups.size(), 4);
        int sectionsSeen = 0;
        for (const SymposiumStat &sym : s.symposiums) {
            int symWorks = 0;
            // A symposium's total is rebuilt by summing the sections whose code maps to it.
            for (const auto &[code, count] : bySection.toStdMap())
                if (symposiumOfCode(code) == sym.code)
                    symWorks += count.first;
            QCOMPARE(sym.count.works, symWorks);
            for (const SectionStat &sec : sym.sections) {
                QCOMPARE(sec.count.works, bySection.value(sec.code).first);
                QCOMPARE(sec.count.participants, bySection.value(sec.code).second);
                ++sectionsSeen;
            }
        }
        // Catches a section left out of the statistics, which the comparisons inside the loop
        // cannot notice.
        QCOMPARE(sectionsSeen, bySection.size());
        QCOMPARE(s.diplomas, diplomas);
        QCOMPARE(s.young, young);
        // Pins the count to the two records ending in 1, so equal mistakes in both tallies would
        // not pass.
        QCOMPARE(s.young, 2);
    }
};

// No widgets are used, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestBaseCheck)
#include "tst_basecheck.moc"
