/*
 * Checks how the conference configuration is found, split into lines and read. The built-in text
 * is compared with tables written out here, while the finer rules of groups, captions, headings
 * and directions are tried on small texts as well. The tests run in a temporary working directory,
 * because LoadConfig() looks there for config.txt before it takes the built-in copy.
 * initTestCase() keeps the built-in lines for all tests, and cleanup() removes any config.txt a
 * test has written.
 */
#include "config/builtin.h"
#include "config/config.h"
#include "store/cp1251.h"
#include "store/linereader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

// Configuration text is handled as bytes of code page 1251, so the expected literals, which are
// UTF-8 in this source, are converted first. A literal with a character outside that code page has
// no value to take here.
QByteArray cp(const char *utf8)
{
    return cp1251::fromUnicode(QString::fromUtf8(utf8)).value();
}

Lines cpLines(std::initializer_list<const char *> utf8)
{
    Lines out;
    for (const char *l : utf8)
        out << cp(l);
    return out;
}

// The rows of the conference structure exactly as the built-in text must hold them.
const char *const kSymposiums[] = {
    "[1]Инженерные науки в техносфере настоящего и будущего",
    "[2]Естественные науки и современный  мир",
    "[3]Математика и информационные технологии",
    "[4]Прикладное искусство",
    "[5]Социально-экономические и гуманитарные  науки",
    "[6]Конкурс рационализаторов  «Полезная модель» ",
    "[7]Конкурс изобретательных «Технология  творческого мышления» (ТТМ)",
    "[8]Конкурс интеллектуалов «Таланты развитой памяти и логики» (ТРПЛ) (5-11 класс)",
    "[9]Конкурс эрудитов-знатоков «Что? Где? Когда?» (ЧГК)",
    "[10]Русский клавиатурный тренажер (РКТ)",
    "[11]Конкурс бумажной пластики «ОРИГАМИ» (5-11 класс)",
    "[13]Конкурс фото и видеосюжетов «Люмо-Созвездие-НТТМ»",
    "[12]Конкурсы начальной школы",
    "[14]Конкурс реферативных работ",
};

// The order is that of the text and not of the numbers: 14.11 and 14.12 stand before 14.9. Codes
// with nothing after the bracket, such as 1.6, are real lines with an empty caption, and the
// double blanks belong to the captions. The comparison is byte for byte, so tidying any of this up
// breaks it.
const char *const kSections[] = {
    "[1.1]Современные физико-технические системы",
    "[1.2]Энергетика:  физико-технические  проблемы  энергетики",
    "[1.3]Экология  техносферы",
    "[1.4]Машиностроение, аэрокосмонавтика, металлургия, системы вооружения; техника и технологии; нанотехнологии",
    "[1.5]Новые  технологии безопасности  XXI  века (ОБЖ)",
    "[1.6]",
    "[1.7]",
    "[2.1]Физика  и познание мира",
    "[2.1.а]Астрономия",
    "[2.2]Химия  и  химические  технологии",
    "[2.3]Биология и биотехнология",
    "[2.4]Биоинженерия  в медицине",
    "[2.5]Биосфера и проблемы Земли",
    "[2.6]",
    "[3.1.а]Прикладная математика",
    "[3.1.б]Фундаментальная математика",
    "[3.2]Информационные  технологии в науке, технике",
    "[3.3]Программное обеспечение в образовании; компьютерные интеллектуальные разработки по конкурсу интеллектуалов \"Таланты развитой памяти и логики\" (ТРПЛ)",
    "[4.1]Мода и дизайн   (индивидуальные работы)",
    "[4.2]Мода и дизайн   (коллекции)",
    "[4.3]Прикладное искусство",
    "[4.4]Дизайн",
    "[5.1]Наука в масс-медиа",
    "[5.2]Психология индивидуума и общества",
    "[5.3]Литературоведение",
    "[5.4]История,  этнология",
    "[5.5]Языкознание",
    "[5.6]Социология",
    "[5.7]Культурология",
    "[5.8]Конституция и юриспруденция РФ",
    "[5.9]",
    "[5.10]",
    "[6.1]Рационализаторское предложение",
    "[6.2]Полезная модель",
    "[6.3]Изобретения, промышленные образцы + конкурс \"Умная игрушка\"",
    "[12.1]Конкурс интеллектуалов «Таланты развитой памяти и логики» (ТРПЛ) (1-4 класс)",
    "[12.2]Конкурс хитроумных «Развитие творческого воображения» (ТРИЗ-РТВ) (1-4 класс)",
    "[12.3]Конкурс бумажной пластики «ОРИГАМИ» (1-4 класс)",
    "[14.1]Мир техники (Техносфера настоящего и будущего)",
    "[14.2]Мир физики и химии",
    "[14.3]Мир математики",
    "[14.4]Мир биологии",
    "[14.5]Мир экологии",
    "[14.6]Мир медицины (человек и здоровый образ жизни)",
    "[14.7]Великий русский язык",
    "[14.8]Мир культурологии",
    "[14.11]Мир социологии",
    "[14.12]Мир истории России",
    "[14.9]Моделирование одежды. Прикладное искусство",
    "[14.10]«Я – исследователь» (мир техники, мир физики, мир химии, прикладная математика).",
};

// The codes that have a description, in the order of the text. Sections with an empty caption,
// 2.1.а and the sections of 12 and 14 have none.
const char *const kDescribed[] = {
    "1.1", "1.2", "1.3", "1.4", "1.5", "2.1", "2.2", "2.3", "2.4", "2.5", "3.1.а", "3.1.б", "3.2", "3.3", "4.1",
    "4.2", "4.3", "4.4", "5.1", "5.2", "5.3", "5.4", "5.5", "5.6", "5.7", "5.8", "6.1", "6.2", "6.3",
};

// Names of the tags that stand at the top level of a list of lines, in order.
QList<QByteArray> topLevelTags(const Lines &lines)
{
    // Only tags with the name of the open one change the depth; every other tag inside is passed
    // over. This is what copes with a container holding a list of its own name. For [symposyoms]
    // twice in a row the depth goes to 1 and then 2, the first closing tag brings it back to 1,
    // and only the last one ends the container. A tag that is never closed hides everything after
    // it.
    QList<QByteArray> names;
    QByteArray open;
    int depth = 0;
    for (const QByteArray &raw : lines) {
        const QByteArray l = cp1251::trimControl(raw);
        // The line has to end with a bracket as well, so an entry like "[1]One" is not taken for a
        // tag.
        if (depth == 0 && l.startsWith('[') && l.endsWith(']') && !l.startsWith("[/")) {
            open = l.mid(1, l.size() - 2);
            names << open;
            depth = 1;
        } else if (depth > 0 && l == "[" + open + "]") {
            ++depth;
        } else if (depth > 0 && l == "[/" + open + "]") {
            --depth;
        }
    }
    return names;
}

// A small structure of our own for the group and heading rules.
const char kSmallConfig[] =
    "[symposyoms]\r\n[symposyoms]\r\n[1]One\r\n[2]Two \r\n[/symposyoms]\r\n"
    "[sections]\r\n[1.1]Sect one\r\n  [1.2]  Padded\r\n[2.1.\xE0]Cyr\r\n[/sections]\r\n"
    "[direction]\r\n2\r\n2.1.\xC0\r\n[/direction]\r\n[/symposyoms]\r\n"
    "[groups]\r\n"
    "[group1]\r\n[caption]\r\nG1\r\n[/caption]\r\n[description]\r\nD1\r\n[/description]\r\n[/group1]\r\n"
    "[group2]\r\n[caption]\r\nG2\r\n[/caption]\r\n[/group2]\r\n"
    "[group4]\r\n[caption]\r\nG4\r\n[/caption]\r\n[description]\r\nD4\r\n[/description]\r\n[/group4]\r\n"
    "[/groups]\r\n";

} // namespace

class TestConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Put back at the end, so that the process does not stand in the temporary folder when it is
    // removed.
    QString m_oldCurrent;
    // Loaded once, while no config.txt exists. Tests read it and do not change it.
    ConfigLines m_builtin;

    void writeConfigTxt(const QByteArray &bytes)
    {
        // The name is relative, so the file lands in the temporary working directory. It is closed
        // when the function returns, and only then is it certain that LoadConfig() sees all the
        // bytes. A failed check in here leaves only this helper; the calling test goes on.
        QFile f(kConfigFileName);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    Lines group(int n) const
    {
        // A missing group or container gives an empty list, so the caller's comparison fails
        // instead of the program. group(2) reads the tag "group2".
        return ReadTag(ReadTag(m_builtin, "groups"), "group" + QByteArray::number(n)).value_or(Lines{});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_oldCurrent = QDir::currentPath();
        // No stray config.txt of the build folder may take part.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // This has to come after the change of directory, or a config.txt in the starting folder
        // would be taken for the built-in text.
        const std::optional<ConfigLines> loaded = LoadConfig();
        QVERIFY(loaded.has_value());
        m_builtin = *loaded;
    }

    void cleanupTestCase() { QDir::setCurrent(m_oldCurrent); }

    // Runs after every test and every data row. Where no file was written, remove() merely returns
    // false.
    void cleanup() { QFile::remove(kConfigFileName); }

    void builtinTextLayout()
    {
        const QByteArray bytes = builtinConfigBytes();
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.size(), 18320);
        // Equal counts of the pair and of each character alone show that no line ends in a lone CR
        // or LF.
        QCOMPARE(bytes.count("\r\n"), 276);
        QCOMPARE(bytes.count('\n'), 276);
        QCOMPARE(bytes.count('\r'), 276);
        QVERIFY(!bytes.contains('\x98')); // the one byte without a character
        QCOMPARE(m_builtin.size(), 276);
        // Splitting into lines and joining again must lose nothing. The last check then shows that
        // the built-in bytes are the current ones as long as no config.txt exists.
        QCOMPARE(joinCrLf(m_builtin), bytes);
        QCOMPARE(currentConfigBytes(), bytes);
    }

    void builtinSymposiumsAndSections()
    {
        Lines symposiums, sections;
        for (const char *l : kSymposiums)
            symposiums << cp(l);
        for (const char *l : kSections)
            sections << cp(l);
        // The two counts guard the tables in this file, so a line dropped from them by mistake is
        // reported as such and not as a difference in the built-in text.
        QCOMPARE(symposiums.size(), 14);
        QCOMPARE(sections.size(), 50);
        QCOMPARE(symposiumPart(m_builtin, "symposyoms"), std::optional<Lines>(symposiums));
        QCOMPARE(symposiumPart(m_builtin, "sections"), std::optional<Lines>(sections));
        // The outer container opens with the inner list.
        QCOMPARE(m_builtin.at(0), QByteArray("[symposyoms]"));
        QCOMPARE(m_builtin.at(1), QByteArray("[symposyoms]"));
        QCOMPARE(topLevelTags(m_builtin), (QList<QByteArray>{"symposyoms", "groups"}));
    }

    void builtinDescriptions()
    {
        const std::optional<Lines> descriptions = symposiumPart(m_builtin, "descriptions");
        QVERIFY(descriptions.has_value());
        // The codes are gathered in table order while each text is checked for a first line that
        // is not blank. The comparison at the end then also catches a description too many or one
        // out of place.
        QList<QByteArray> codes;
        for (const char *c : kDescribed) {
            codes << cp(c);
            const std::optional<Lines> text = ReadTag(*descriptions, cp(c));
            QVERIFY2(text && !text->isEmpty() && !text->first().trimmed().isEmpty(), c);
        }
        QCOMPARE(topLevelTags(*descriptions), codes);
    }

    void builtinThemesTeachersDirections()
    {
        const std::optional<Lines> themes = symposiumPart(m_builtin, "standart_theme");
        QVERIFY(themes.has_value());
        // The themes are keyed by symposium number; 7, 8 and 9 are the contests of the same
        // numbers in kSymposiums.
        QCOMPARE(topLevelTags(*themes), (QList<QByteArray>{"7", "8", "9"}));
        QCOMPARE(ReadTag(*themes, "7"), std::optional<Lines>(cpLines({"Конкурс изобретательных"})));
        QCOMPARE(ReadTag(*themes, "8"), std::optional<Lines>(cpLines({"Конкурс интеллектуалов"})));
        QCOMPARE(ReadTag(*themes, "9"), std::optional<Lines>(cpLines({"Конкурс эрудитов-знатоков"})));

        // The tag is there but has no lines. An empty list and a missing tag are different
        // results, and the second would fail here.
        QCOMPARE(symposiumPart(m_builtin, "noteacher"), std::optional<Lines>(Lines{}));

        // Eighteen lines in all: the five given here, 14.1 to 14.12 and 15. Unlike the list of
        // sections, this one runs in numerical order.
        Lines direction = {"12", "12.1", "12.2", "12.3", "14"};
        for (int i = 1; i <= 12; ++i)
            direction << "14." + QByteArray::number(i);
        direction << "15";
        QCOMPARE(symposiumPart(m_builtin, "direction"), std::optional<Lines>(direction));
    }

    void builtinGroups_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<Lines>("sections");
        // Builds the list most groups share, a run of numbers followed by 13. range(1, 11) gives 1
        // to 11 and then 13, leaving out 12, which only the first group has.
        const auto range = [](int from, int to) {
            Lines l;
            for (int i = from; i <= to; ++i)
                l << QByteArray::number(i);
            return l << "13";
        };
        QTest::newRow("group1") << 1 << cp("1 возрастная группа") << cp("учащиеся 1-4 классов общеобразовательной школы")
                                << Lines{"12", "14"};
        QTest::newRow("group2") << 2 << cp("2 возрастная группа") << cp("учащиеся  5-8  классов общеобразовательной школы")
                                << range(1, 11);
        QTest::newRow("group3") << 3 << cp("3 возрастная группа")
                                << cp("учащиеся 9-11 классов общеобразовательной школы, студенты 1-2 курсов училищ и техникумов")
                                << range(1, 11);
        // The range ends at 10 here, so this group lacks 11, which groups 2 and 3 have.
        QTest::newRow("group4") << 4 << cp("4 возрастная группа")
                                << cp("студенты 3, 4  курсов училищ и техникумов  и  студенты  1, 2  курсов  ВУЗов")
                                << range(1, 10);
    }

    void builtinGroups()
    {
        QFETCH(int, number);
        QFETCH(QByteArray, caption);
        QFETCH(QByteArray, description);
        QFETCH(Lines, sections);
        // caption and description are expected as exactly one line each, so a text broken over two
        // lines would fail.
        const Lines g = group(number);
        QCOMPARE(ReadTag(g, "caption"), std::optional<Lines>(Lines{caption}));
        QCOMPARE(ReadTag(g, "description"), std::optional<Lines>(Lines{description}));
        QCOMPARE(ReadTag(g, "sections"), std::optional<Lines>(sections));
    }

    void builtinHasOnlyFourGroups()
    {
        QCOMPARE(topLevelTags(ReadTag(m_builtin, "groups").value()),
                 (QList<QByteArray>{"group1", "group2", "group3", "group4"}));
    }

    void groupChoicesOfBuiltin()
    {
        const Lines choices = GroupChoices(m_builtin);
        // The entry for all groups comes first, so the four groups follow at the indexes equal to
        // their numbers. Each entry is the caption, a semicolon and the description, with double
        // blanks kept.
        QCOMPARE(choices.size(), 5);
        QCOMPARE(choices[0], cp("Все;Показать участников всех возрастных групп"));
        QCOMPARE(choices[1], cp("1 возрастная группа;учащиеся 1-4 классов общеобразовательной школы"));
        QCOMPARE(choices[2], cp("2 возрастная группа;учащиеся  5-8  классов общеобразовательной школы"));
        QCOMPARE(choices[4], cp("4 возрастная группа;студенты 3, 4  курсов училищ и техникумов  и  студенты  1, 2  курсов  ВУЗов"));
    }

    void groupChoicesStopAtFirstGap()
    {
        // group3 is missing: group4 is never reached. group2 has no description line.
        const Lines choices = GroupChoices(configLinesFromBytes(kSmallConfig));
        // The entry for all groups, G1 and G2. The semicolon stays after G2 although nothing
        // follows it, so an entry can always be split at it.
        QCOMPARE(choices.size(), 3);
        QCOMPARE(choices[1], QByteArray("G1;D1"));
        QCOMPARE(choices[2], QByteArray("G2;"));
    }

    void groupChoicesSkipGroupWithoutCaption()
    {
        // The first group has no caption tag and the second an empty one. Both are passed over
        // without ending the count, so the third is still found. Only a group whose tag is missing
        // altogether stops it.
        const QByteArray text = "[groups]\r\n[group1]\r\n[description]\r\nD1\r\n[/description]\r\n[/group1]\r\n"
                                "[group2]\r\n[caption]\r\n[/caption]\r\n[/group2]\r\n"
                                "[group3]\r\n[caption]\r\nG3\r\n[/caption]\r\n[description]\r\nD3\r\n[/description]\r\n[/group3]\r\n"
                                "[/groups]\r\n";
        const Lines choices = GroupChoices(configLinesFromBytes(text));
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[1], QByteArray("G3;D3"));
        // Without any groups only the entry for all groups is left.
        QCOMPARE(GroupChoices(configLinesFromBytes("[symposyoms]\r\n[/symposyoms]\r\n")).size(), 1);
    }

    void sectionCaption_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("caption");
        QTest::newRow("symposium 1") << QByteArray("1") << cp("Инженерные науки в техносфере настоящего и будущего");
        QTest::newRow("section 1.1") << QByteArray("1.1") << cp("Современные физико-технические системы");
        QTest::newRow("section 2.1.а") << cp("2.1.а") << cp("Астрономия");
        // A code has to match everything between the brackets. 2.1 must not take the line of
        // 2.1.а, nor 14.10 that of 14.1, although one code begins with the other.
        QTest::newRow("section 2.1 is not 2.1.а") << QByteArray("2.1") << cp("Физика  и познание мира");
        QTest::newRow("empty caption") << QByteArray("1.6") << QByteArray();
        QTest::newRow("unknown code") << QByteArray("99.9") << QByteArray();
        // 15 is listed among the directions but has no symposium line, so it has no caption.
        QTest::newRow("unknown symposium") << QByteArray("15") << QByteArray();
        QTest::newRow("empty code") << QByteArray("  ") << QByteArray();
        // Blanks around the code are dropped, while blanks at the end of a caption are kept, as
        // the next row shows.
        QTest::newRow("surrounding blanks") << QByteArray("  3.2 ") << cp("Информационные  технологии в науке, технике");
        QTest::newRow("trailing blank kept") << QByteArray("6") << cp("Конкурс рационализаторов  «Полезная модель» ");
        QTest::newRow("12 after 13") << QByteArray("12") << cp("Конкурсы начальной школы");
        QTest::newRow("14.10 is not 14.1") << QByteArray("14.10")
                                            << cp("«Я – исследователь» (мир техники, мир физики, мир химии, прикладная математика).");
        // The text has the small letter, so the capital finds nothing. isDirection() below does
        // ignore case.
        QTest::newRow("letter case of code counts") << cp("2.1.А") << QByteArray();
        QTest::newRow("section list is not searched for a number") << QByteArray("5") << cp("Социально-экономические и гуманитарные  науки");
    }

    void sectionCaption()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, caption);
        QCOMPARE(SectionCaption(m_builtin, code), caption);
    }

    void sectionCaptionOfPaddedLine()
    {
        // The line is matched with its blanks ignored; the caption keeps what follows "]".
        const ConfigLines small = configLinesFromBytes(kSmallConfig);
        // The line begins with two blanks before the bracket and has two after it. The first pair
        // does not prevent the match, and the second remains in the caption.
        QCOMPARE(SectionCaption(small, "1.2"), QByteArray("  Padded"));
        QCOMPARE(SectionCaption(small, "2"), QByteArray("Two "));
        // The groups' own "sections" lists lie outside the container and are not searched.
        QCOMPARE(SectionCaption(
                     configLinesFromBytes("[groups]\r\n[sections]\r\n[1.1]X\r\n[/sections]\r\n[/groups]\r\n"), "1.1"),
                 QByteArray());
    }

    void sectionHeading_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("withCode");
        QTest::addColumn<QByteArray>("heading");
        // The code goes in brackets before the caption only when it is asked for and the code is
        // not among the directions. So 1.1 gets "(1.1) " in front, while 14.3 and 12.2 show the
        // caption alone although the code is requested.
        QTest::newRow("section with code") << QByteArray("1.1") << true << cp("(1.1) Современные физико-технические системы");
        QTest::newRow("section without code") << QByteArray("1.1") << false << cp("Современные физико-технические системы");
        QTest::newRow("symposium with code") << QByteArray("3") << true << cp("(3) Математика и информационные технологии");
        QTest::newRow("direction symposium") << QByteArray("12") << true << cp("Конкурсы начальной школы");
        QTest::newRow("direction section") << QByteArray("14.3") << true << cp("Мир математики");
        QTest::newRow("direction 12.2") << QByteArray("12.2") << true
                                        << cp("Конкурс хитроумных «Развитие творческого воображения» (ТРИЗ-РТВ) (1-4 класс)");
        // Nothing is trimmed, so the blank after the bracket stays. In the next row both parts
        // drop out: 15 is a direction, and it has no caption, which leaves an empty heading.
        QTest::newRow("empty caption keeps the code") << QByteArray("1.6") << true << QByteArray("(1.6) ");
        QTest::newRow("direction without caption") << QByteArray("15") << true << QByteArray();
    }

    void sectionHeading()
    {
        QFETCH(QByteArray, code);
        QFETCH(bool, withCode);
        QFETCH(QByteArray, heading);
        QCOMPARE(SectionHeading(m_builtin, code, withCode), heading);
    }

    void directionIgnoresLetterCase()
    {
        const ConfigLines small = configLinesFromBytes(kSmallConfig);
        // The small text lists two directions, "2" and "2.1." with a capital А. The code with the
        // small letter has to match the second one, which needs case rules for Cyrillic bytes and
        // not just for ASCII.
        QVERIFY(isDirection(small, "2"));
        QVERIFY(isDirection(small, "2.1.\xE0"));  // а against the line 2.1.А
        QVERIFY(!isDirection(small, "1"));
        QVERIFY(!isDirection(small, " 2"));       // a whole-line comparison
        // The code is left out even though it is requested, because the line was recognised in the
        // other letter case. 1.1 is no direction and keeps its code.
        QCOMPARE(SectionHeading(small, "2.1.\xE0", true), QByteArray("Cyr"));
        QCOMPARE(SectionHeading(small, "1.1", true), QByteArray("(1.1) Sect one"));
    }

    void loadConfigPrefersWorkingDirectory()
    {
        writeConfigTxt(kSmallConfig);
        const std::optional<ConfigLines> loaded = LoadConfig();
        QVERIFY(loaded.has_value());
        QCOMPARE(*loaded, configLinesFromBytes(kSmallConfig));
        // The raw bytes must come from the same file as the lines.
        QCOMPARE(currentConfigBytes(), QByteArray(kSmallConfig));
        QCOMPARE(GroupChoices(*loaded).size(), 3);
        // An edit reaches the next load.
        writeConfigTxt("[groups]\r\n[/groups]\r\n");
        // The new file has two lines, so a result kept from the first load would show at once.
        QCOMPARE(LoadConfig()->size(), 2);
    }

    void loadConfigOfEmptyFileGivesNone()
    {
        // An empty config.txt counts as present: the built-in copy does not step in, and there is
        // no configuration at all. This differs from a missing file.
        writeConfigTxt(QByteArray());
        QVERIFY(!LoadConfig().has_value());
        QVERIFY(currentConfigBytes().isEmpty());
        // Only the beginning and the end of the message are fixed here; the text between them is
        // left open.
        QVERIFY(configMissingMessage().startsWith(QStringLiteral("Несконфигурированная программа, обратитесь к разработчику.\n\n")));
        QVERIFY(configMissingMessage().endsWith(QStringLiteral("Возможно ваша программа не является подлинной, или просто повреждена.")));
    }

    void loadConfigLineBreaks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Lines>("lines");
        // CRLF, LF and a lone CR each end one line. A break at the very end closes the last line
        // and does not open another, so "a\r\nb\r\n" and "a\r\nb" give the same two lines, and a
        // single break gives one empty line.
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb\n") << Lines{"a", "b"};
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << Lines{"a", "b"};
        QTest::newRow("no final break") << QByteArray("a\r\nb") << Lines{"a", "b"};
        QTest::newRow("empty lines") << QByteArray("\r\n\r\nc") << Lines{"", "", "c"};
        QTest::newRow("one break only") << QByteArray("\n") << Lines{""};
    }

    void loadConfigLineBreaks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Lines, lines);
        writeConfigTxt(bytes);
        QCOMPARE(LoadConfig(), std::optional<ConfigLines>(lines));
    }

    void damage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // empty: sound
        const QByteArray good(kSmallConfig);
        // Every message starts with this text, then names the faults separated by semicolons and
        // ends with a full stop.
        const QString head = QStringLiteral("Файл config.txt повреждён: ");
        QTest::newRow("sound, code page 1251") << good << QString();
        // The mark hides the first tag: the symposium list is gone too.
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + good
                                         << head + QStringLiteral("в начале файла стоит метка порядка байтов UTF-8; нет списка симпозиумов.");
        QByteArray utf8 = good;
        // Replaces the two Cyrillic letters of the sample by their UTF-8 bytes, D0 B0 for the
        // small а and D0 90 for the capital. They are the only bytes outside ASCII in it, so the
        // whole text is then UTF-8.
        utf8.replace("2.1.\xE0", "2.1.\xD0\xB0").replace("2.1.\xC0", "2.1.\xD0\x90");
        QTest::newRow("UTF-8 text") << utf8 << head + QStringLiteral("текст записан в кодировке UTF-8, а не Windows-1251.");
        // When the text is UTF-8 throughout, the message names the encoding and no longer mentions
        // the mark. The missing symposium list is still reported.
        QTest::newRow("UTF-8 text with its mark") << "\xEF\xBB\xBF" + utf8
                                                  << head + QStringLiteral("текст записан в кодировке UTF-8, а не Windows-1251; нет списка симпозиумов.");
        // The tags stay and only the two entries go, so an empty list counts as no list.
        QTest::newRow("no symposiums") << QByteArray(good).replace("[1]One\r\n[2]Two \r\n", "")
                                       << head + QStringLiteral("нет списка симпозиумов.");
        // Cuts the text off where the groups begin; the symposium part before it remains whole.
        QTest::newRow("no groups") << good.left(good.indexOf("[groups]"))
                                   << head + QStringLiteral("нет ни одной возрастной группы.");
    }
    void damage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // The same message is expected twice: from the bytes directly, and from the config.txt
        // that holds them.
        QCOMPARE(configDamageText(bytes), message);
        writeConfigTxt(bytes);
        QCOMPARE(configDamageMessage(), message);
        // Loaded as before all the same.
        QCOMPARE(LoadConfig(), std::optional<ConfigLines>(configLinesFromBytes(bytes)));
        // Removed here and not left to cleanup(), because the next check needs the built-in copy
        // to be the current one.
        QFile::remove(kConfigFileName);
        QCOMPARE(configDamageMessage(), QString()); // the built-in copy is sound
    }

    void configFolderIsNoConfigFile()
    {
        // A folder with the name of the file makes a plain test for existence succeed, yet it must
        // not be taken for a configuration.
        QVERIFY(QDir().mkdir(kConfigFileName));
        const std::optional<ConfigLines> loaded = LoadConfig();
        // The folder goes before the comparison, since a failed check returns at once and
        // cleanup() removes only a file.
        QDir().rmdir(kConfigFileName);
        QCOMPARE(loaded, std::optional<ConfigLines>(m_builtin));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
