/*
 * Checks which word processor calls RenderWork makes for a work file and a template, by comparing
 * a recorded list of calls with an expected one. Template text goes through cp() into code page
 * bytes, render() plays it into a fresh recorder, and the lines that come back are compared with
 * kInitial plus the row's own lines. The table-driven tests read a work under kBase or copy one
 * into a temporary directory, where a school file or a nomination can be added. The remaining
 * tests hold the recorder themselves, to look at state between calls, at errors and at renderWorks
 * matching a plain loop.
 */
#include "documents/renderwork.h"
#include "platform/recordingwordprocessor.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/nominations.h"
#include "store/qtcompat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;

namespace {
// The macro has to expand to a string literal, so that it joins the literal after it. The closing
// slash matters, because callers append "2/..." directly.
const QString kBase = QStringLiteral(LUMO_TEST_DATA "/render/base/");

// The conversion result is dereferenced without a check, so text passed here must consist of
// characters the code page has.
QByteArray cp(const QString &text) { return *cp1251::fromUnicode(text); }

// The four settings every call makes first.
const QStringList kInitial = {
    QStringLiteral("Font.Name=Times New Roman"),
    QStringLiteral("Paragraphs.LineSpacingRule=0"),
    QStringLiteral("ParagraphFormat.SpaceBefore=0"),
    QStringLiteral("ParagraphFormat.SpaceAfter=0"),
};

// A new recorder per call keeps the calls of one row out of the next row's result.
QStringList render(const QString &work, const QString &templateText)
{
    RecordingWordProcessor wp;
    RenderWork(work, cp(templateText), wp);
    return wp.lines();
}

// QVERIFY returns from this helper only: on a failed open the test is marked failed, but the
// caller carries on. The last line gets a CRLF too, and the file is closed when f goes out of
// scope, before the caller renders.
void writeCp1251(const QString &path, const QStringList &lines)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(cp(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}
} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one with the same name plus
// _data, so such a pair has to be renamed together.
class TestRenderWork : public QObject
{
    Q_OBJECT
private slots:
    void calls_data();
    void calls();
    void regionAndCity_data();
    void regionAndCity();
    void awardWords_data();
    void awardWords();
    void countersAndSizesStartAfreshEachCall();
    void missingWorkFileIsAnError();
    void manyWorksAsOneByOne();
};

void TestRenderWork::calls_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QStringList>("expected"); // after the four initial settings

    const QString three = QStringLiteral("three.ldx");
    const QString bare = QStringLiteral("bare.ldx");
    // Builds the expected list for rows whose text is recorded as one TypeText line, with no other
    // call in between.
    const auto typed = [](const QString &t) { return QStringList{QStringLiteral("TypeText=") + t}; };

    QTest::newRow("empty template") << three << QString() << QStringList();
    // A "<" that finds no ">" is dropped and the characters around it are typed. The next row
    // shows that a known word gets no special treatment then: "x<жирный" types "xжирный" and sets
    // no bold.
    QTest::newRow("< without >") << three << QStringLiteral("a<b") << typed("ab");
    QTest::newRow("open tag never closed") << three << QStringLiteral("x<жирный") << typed("xжирный");
    // Unlike an unclosed bracket, a closed tag with an unknown word is typed with both its
    // brackets. A ">" on its own is plain text.
    QTest::newRow("unknown word") << three << QStringLiteral("<слово> и >") << typed("<слово> и >");
    // The second "<" starts a tag of its own: "<x" is typed as it stands, and <жирный> after it
    // still works.
    QTest::newRow("tag inside unknown tag")
        << three << QStringLiteral("<x<жирный>y")
        << QStringList{"TypeText=<x", "Font.Bold=-2", "TypeText=y"};
    QTest::newRow("capital and blanks") << three << QStringLiteral("< Жирный >x")
                                        << QStringList{"Font.Bold=-2", "TypeText=x"};
    QTest::newRow("all capitals") << three << QStringLiteral("<КУРСИВ>x</Курсив>")
                                  << QStringList{"Font.Italic=-2", "TypeText=x", "Font.Italic=0"};
    // A line break inside the brackets spoils the word, so the tag is typed as text, with its CRLF
    // turned into one CR like any template line break.
    QTest::newRow("tag across a line break") << three << QStringLiteral("<жир\r\nный>") << typed("<жир\\rный>");
    // The size is asked for before it is changed, so that the closing tag has a value to go back
    // to. The recorder reports 12 here.
    QTest::newRow("size set and restored")
        << three << QStringLiteral("<шрифт=14>a</шрифт>")
        << QStringList{"Font.Size?", "Font.Size=14", "TypeText=a", "Font.Size=12"};
    // Old sizes come back last in, first out: 12 is kept when 20 is set, 20 is kept when 8 is set,
    // then the closing tags give 20 and 12. The third closing tag finds nothing kept and makes no
    // call.
    QTest::newRow("sizes restored in reverse")
        << three << QStringLiteral("<ШРИФТ= 20 ><шрифт=8>a</шрифт>b</шрифт></шрифт>c")
        << QStringList{"Font.Size?", "Font.Size=20", "Font.Size?", "Font.Size=8", "TypeText=a",
                       "Font.Size=20", "TypeText=b", "Font.Size=12", "TypeText=c"};
    // A size that is not accepted leaves no trace: no size is asked for or set, the tag is not
    // typed, and its closing tag has nothing to restore. The two rows below expect the same.
    QTest::newRow("empty size") << three << QStringLiteral("<шрифт=>a</шрифт>") << typed("a");
    QTest::newRow("fractional size") << three << QStringLiteral("<шрифт=1.5>a</шрифт>") << typed("a");
    // 99999999999 is above 2147483647, the largest 32-bit int, so it must be turned down and not
    // wrap to some other size.
    QTest::newRow("size too long for an integer") << three << QStringLiteral("<шрифт=99999999999>a</шрифт>") << typed("a");
    // A closing tag without an opening one still switches bold off.
    QTest::newRow("closing bold alone") << three << QStringLiteral("</жирный>") << QStringList{"Font.Bold=0"};
    // Opening tags are counted. Both set bold, the first closing tag only brings the count from 2
    // to 1 and makes no call, so "a" and "b" end up in one TypeText, and the second one switches
    // bold off.
    QTest::newRow("nested bold")
        << three << QStringLiteral("<жирный><жирный>a</жирный>b</жирный>c")
        << QStringList{"Font.Bold=-2", "Font.Bold=-2", "TypeText=ab", "Font.Bold=0", "TypeText=c"};
    QTest::newRow("underline and centre")
        << three << QStringLiteral("<подчеркнутый><центр>a</центр></подчеркнутый>")
        << QStringList{"Font.Underline=1", "Paragraphs.Alignment=1", "TypeText=a", "Paragraphs.Alignment=0",
                       "Font.Underline=0"};
    QTest::newRow("break and new line") << three << QStringLiteral("a<разрыв>b<новая строка>c")
                                        << QStringList{"TypeText=a", "InsertBreak", "TypeText=b\\rc"};
    // CRLF in the template becomes a single CR, while a lone LF is passed on as LF. The recorder
    // writes control characters as escapes, hence the doubled backslashes.
    QTest::newRow("template line break is one CR") << three << QStringLiteral("a\r\nb\nc") << typed("a\\rb\\nc");
    // Line breaks inside a value from the work file keep both CR and LF, unlike those of the
    // template itself.
    QTest::newRow("multi-line text in one go")
        << three << QStringLiteral("<тема проекта>") << typed("Первая строка описания\\r\\nВторая строка описания");
    QTest::newRow("texts trimmed, escapes")
        << three << QStringLiteral("<перспективы>|<гипотеза>|<исследование>|<результаты>|<значение>")
        << typed("Изучить снег|Лёд \\\\ вода|Таблица\\tданных|Применим в быту|Важно");
    QTest::newRow("every other text")
        << three
        << QStringLiteral("<тема в науке>|<проблема>|<цель>|<новизна>|<выводы>|<актуальность>|<объект>|<метод>")
        << typed("Обзор литературы|Лёд тает|Понять лёд|Ново|Вывод|Актуально|Лёд|Опыт");
    QTest::newRow("work values")
        << three << QStringLiteral("<название>|<индекс секции>|<возрастная группа>|<секция>")
        << typed("Свойства льда|1.2|2|(1.2) Энергетика:  физико-технические  проблемы  энергетики");
    // A group that cannot be read as a number is typed as 0, and a direction without a code is
    // typed without the "(1.2)" style prefix seen in the row above.
    QTest::newRow("direction without code, group not a number")
        << bare << QStringLiteral("<возрастная группа>|<секция>")
        << typed("0|Конкурс интеллектуалов «Таланты развитой памяти и логики» (ТРПЛ) (1-4 класс)");
    QTest::newRow("school values") << three << QStringLiteral("<учебное заведение>|<город>|<номинация>|")
                                   << typed("МОУ лицей №5|ЧЕЛЯБИНСК||");
    QTest::newRow("Chelyabinsk in capitals") << three << QStringLiteral("<область и город>") << typed("г. ЧЕЛЯБИНСК");
    // Without that part the text fields are empty and the group is 0, yet the participant loop
    // still runs once, with number 1 and an empty surname.
    QTest::newRow("no w part")
        << QStringLiteral("nowork.ldx") << QStringLiteral("<название>|<тема проекта>|<участник>[<номер><фамилия>]</участник><возрастная группа>")
        << typed("||[1]0");

    // Loops
    QTest::newRow("participant loop, three")
        << three << QStringLiteral("<участник><номер>. <фамилия> </участник>")
        << typed("1. ИВАНОВ 2. ПЕТРОВ 3. СИДОРОВА ");
    // With no participants the loop body is played once with empty fields, so a form keeps its
    // blank line. The number is still 1.
    QTest::newRow("participant loop, none") << bare << QStringLiteral("<участник><номер>. <фамилия> </участник>")
                                            << typed("1.  ");
    // The address contains a comma of its own, so commas in the expected text do not count fields.
    // The second and third participants have no mail address, which leaves two commas in a row.
    QTest::newRow("participant fields")
        << three
        << QStringLiteral("<участник><имя>,<отчество>,<дата рождения>,<телефон>,<адрес>,<школа>,<класс>,<почта>,"
                          "<мать фамилия>,<мать имя>,<мать отчество>,<мать телефон>,"
                          "<отец фамилия>,<отец имя>,<отец отчество>,<отец телефон>;</участник>")
        << typed("Иван,Иванович,01.02.2008,(351)111-22-33,ул. Мира, 3,МОУ лицей №5,9 класс,ivan@example.ru,"
                 "Матерева,Мать,Матеревна,(351)333-44-55,Отцов,Отец,Отцович,(351)222-33-44;"
                 "Пётр,Петрович,01.02.2008,(351)111-22-33,ул. Мира, 3,МАОУ гимназия №1,10 класс,,"
                 "Матерева,Мать,Матеревна,(351)333-44-55,Отцов,Отец,Отцович,(351)222-33-44;"
                 "Анна,Сергеевна,01.02.2008,(351)111-22-33,ул. Мира, 3,МОУ лицей №5,8 класс,,"
                 "Матерева,Мать,Матеревна,(351)333-44-55,Отцов,Отец,Отцович,(351)222-33-44;");
    // The participant's own school is added in brackets only where it differs from the
    // institution: here that is the second participant, from МАОУ гимназия №1.
    QTest::newRow("school and institution")
        << three << QStringLiteral("<участник><школа и учебное заведение>;</участник>")
        << typed("МОУ лицей №5;МОУ лицей №5 (МАОУ гимназия №1);МОУ лицей №5;");
    QTest::newRow("school and institution, no participant")
        << bare << QStringLiteral("<участник><школа и учебное заведение>;</участник>") << typed("МОУ лицей №5;");
    // Empty phones of the second supervisor leave the template's separators in place, which gives
    // ", , ; ".
    QTest::newRow("supervisor loop")
        << three
        << QStringLiteral("<руководитель><НОМЕР> <фамилия> <имя> <отчество>, <должность>, <домашний телефон>, "
                          "<рабочий телефон>; </руководитель>")
        << typed("1 Петрова Анна Сергеевна, учитель физики, (351)444-55-66, (351)777-88-99; "
                 "2 Орлов Олег Олегович, учитель химии, , ; ");
    // Loops do not nest. Inside the supervisor loop the participant tag is typed as text, and
    // <фамилия> goes on meaning the supervisor's surname.
    QTest::newRow("participant tag inside supervisor loop")
        << three << QStringLiteral("<руководитель><участник><фамилия>;</руководитель>")
        << typed("<участник>Петрова;<участник>Орлов;");
    QTest::newRow("participant tag inside supervisor loop, none")
        << bare << QStringLiteral("<руководитель><участник><фамилия>;</руководитель>") << typed("<участник>;");
    QTest::newRow("participant words in supervisor loop are text")
        << three << QStringLiteral("<руководитель><класс></руководитель>") << typed("<класс><класс>");
    // A loop is ended by its own kind of closing tag. The supervisor's one inside it is text, and
    // so is the second </участник>, which has no loop left to close.
    QTest::newRow("other kind of closing tag")
        << bare << QStringLiteral("<участник></руководитель>;</участник></участник>")
        << typed("</руководитель>;</участник>");
    QTest::newRow("loop words outside loops")
        << three << QStringLiteral("<номер> <фамилия> <школа и учебное заведение>")
        << typed("<номер> <фамилия> <школа и учебное заведение>");
    // Without a closing tag the body is played to the end of the template once, for the first
    // participant, and the other two are not reached.
    QTest::newRow("loop never closed") << three << QStringLiteral("<участник>[<фамилия>]") << typed("[ИВАНОВ]");
    // Formatting tags in the body are carried out again on each pass, so the calls repeat for the
    // three participants.
    QTest::newRow("formatting inside loop")
        << three << QStringLiteral("<участник><жирный><фамилия></жирный> </участник>")
        << QStringList{"Font.Bold=-2", "TypeText=ИВАНОВ", "Font.Bold=0", "TypeText= ", "Font.Bold=-2",
                       "TypeText=ПЕТРОВ", "Font.Bold=0", "TypeText= ", "Font.Bold=-2", "TypeText=СИДОРОВА",
                       "Font.Bold=0", "TypeText= "};
    QTest::newRow("text after loop") << three << QStringLiteral("<участник><номер></участник>|<номер>")
                                     << typed("123|<номер>");

    // Names in a case
    QTest::newRow("participant names in cases")
        << three << QStringLiteral("<участник><фамилия кому> <имя кого> <отчество кем> <Фамилия о ком>;</участник>")
        << typed("ИВАНОВУ Ивана Ивановичем ИВАНОВЕ;ПЕТРОВУ Петра Петровичем ПЕТРОВЕ;"
                 "СИДОРОВОЙ Анны Сергеевной СИДОРОВОЙ;");
    // Blanks around and between the words of a tag do not matter, as "< ио  фамилия кем >" shows.
    // Surnames stored in capitals stay in capitals when they change case, and the endings follow
    // gender: ИВАНОВУ but СИДОРОВОЙ.
    QTest::newRow("full name and initials")
        << three << QStringLiteral("<участник><фио>/<фио кому>/<ио фамилия>/< ио  фамилия кем >;</участник>")
        << typed("ИВАНОВ Иван Иванович/ИВАНОВУ Ивану Ивановичу/И. И. ИВАНОВ/И. И. ИВАНОВЫМ;"
                 "ПЕТРОВ Пётр Петрович/ПЕТРОВУ Петру Петровичу/П. П. ПЕТРОВ/П. П. ПЕТРОВЫМ;"
                 "СИДОРОВА Анна Сергеевна/СИДОРОВОЙ Анне Сергеевне/А. С. СИДОРОВА/А. С. СИДОРОВОЙ;");
    QTest::newRow("supervisor names in cases")
        << three << QStringLiteral("<руководитель><фио кому>, <ФАМИЛИЯ КЕМ>, <имя ком>; </руководитель>")
        << typed("Петровой Анне Сергеевне, Петровой, Анне; Орлову Олегу Олеговичу, Орловым, Олеге; ");
    QTest::newRow("name words outside loops are text")
        << three << QStringLiteral("<фамилия кому> <фио> <ио фамилия>")
        << typed("<фамилия кому> <фио> <ио фамилия>");
    // The pass made without a participant has no name to put in a case, so the tag gives empty
    // text and is not typed back.
    QTest::newRow("name words, no participant") << bare << QStringLiteral("<участник>[<фио кому>]</участник>")
                                               << typed("[]");
    QTest::newRow("no such question") << three << QStringLiteral("<руководитель><фамилия кто>;</руководитель>")
                                      << typed("<фамилия кто>;<фамилия кто>;");
    QTest::newRow("case words on other fields") << three << QStringLiteral("<участник><класс кому></участник>")
                                                << typed("<класс кому><класс кому><класс кому>");
}

void TestRenderWork::calls()
{
    QFETCH(QString, work);
    QFETCH(QString, templateText);
    QFETCH(QStringList, expected);
    // Rows give only what follows the opening settings, which are added here once. The works are
    // read from the "2" directory under kBase.
    QCOMPARE(render(kBase + QStringLiteral("2/") + work, templateText), kInitial + expected);
}

void TestRenderWork::regionAndCity_data()
{
    QTest::addColumn<QStringList>("info"); // lines of info.ldx; empty: no file
    QTest::addColumn<QString>("expected");

    // Builds a school file with four lines before the data. For 18 it fills the list up to 21
    // lines, that is 17 data lines, and then adds the city as the 18th. Any other count leaves the
    // city out.
    const auto school = [](int dataLines, const QString &city) {
        QStringList l{"[level]", "s", "[/level]", "[data]", "МОУ школа №7"};
        while (l.size() < 4 + dataLines - 1)
            l << QString();
        if (dataLines == 18)
            l << city;
        return l << "[/data]";
    };
    QTest::newRow("Chelyabinsk") << school(18, "Челябинск") << "МОУ школа №7|г. Челябинск";
    QTest::newRow("other city, blanks") << school(18, "  Копейск ") << "МОУ школа №7|Челябинская область, г. Копейск";
    QTest::newRow("empty city") << school(18, "  ") << "МОУ школа №7|";
    QTest::newRow("form without city") << school(17, QString()) << "МОУ школа №7|";
    // Index 1 is the value inside [level]. With "w" there in place of "s", neither the institution
    // nor the city is taken from an otherwise complete file.
    QStringList notSchool = school(18, "Челябинск");
    notSchool[1] = "w";
    QTest::newRow("not a school file") << notSchool << "|";
    QTest::newRow("no school file") << QStringList() << "|";
}

void TestRenderWork::regionAndCity()
{
    QFETCH(QStringList, info);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("2"));
    const QString work = dir.filePath("2/work.ldx");
    QVERIFY(QFile::copy(kBase + "2/three.ldx", work));
    // The school file lies one directory above the work. With no lines to write it is left out
    // altogether, which must give empty values and no error.
    if (!info.isEmpty())
        writeCp1251(dir.filePath("info.ldx"), info);
    QCOMPARE(render(work, QStringLiteral("<учебное заведение>|<область и город>")),
             kInitial + QStringList{"TypeText=" + expected});
}

void TestRenderWork::awardWords_data()
{
    QTest::addColumn<QByteArray>("stored"); // the value in comments.ldx; empty: no entry
    QTest::addColumn<QString>("expected");

    NominationRecord second;
    second.diploma = 2;
    second.score = 7.5;
    second.young = true;
    // Taken from formatScore, so that the expected text follows its number format and does not
    // repeat it here.
    const QString score = formatScore(7.5);
    QTest::newRow("no nomination") << QByteArray() << "|||";
    QTest::newRow("second degree, young jury")
        << nominationValue(second) << "II|" + score + "|II (" + score + ") + ДМЖ|";
    // The three parts are diploma, score and the young jury mark. Diploma 4 types "IV" for
    // <диплом>, but <награда> uses "ГР" with the score in brackets.
    QTest::newRow("certificate") << QByteArray("4;3;0") << "IV|3|ГР (3)|";
    // Diploma 0 gives no degree and no award, though the score is still typed as 0. That sets it
    // apart from having no entry, where the score is empty too.
    QTest::newRow("confirmed unchanged") << QByteArray("0;0;0") << "|0||";
    QTest::newRow("unreadable value") << QByteArray("x;y") << "|||";
}

void TestRenderWork::awardWords()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("2"));
    const QString work = dir.filePath("2/work.ldx");
    QVERIFY(QFile::copy(kBase + "2/three.ldx", work));
    if (!stored.isEmpty())
        WriteNomination(dir.path(), work, stored);
    // "номинация" keeps typing nothing.
    QCOMPARE(render(work, QStringLiteral("<диплом>|<БАЛЛЫ>|< награда >|<номинация>")),
             kInitial + QStringList{"TypeText=" + expected});
}

void TestRenderWork::countersAndSizesStartAfreshEachCall()
{
    RecordingWordProcessor wp;
    const QString work = kBase + "2/three.ldx";
    RenderWork(work, cp("<жирный><жирный><шрифт=20>a"), wp);
    // Were the bold count kept from the first call, the closing tag would leave two open and send
    // no Font.Bold=0. Were the sizes kept, </шрифт> would send Font.Size=12.
    RenderWork(work, cp("<жирный></жирный></шрифт>b"), wp);
    const QStringList first{"Font.Bold=-2", "Font.Bold=-2", "Font.Size?", "Font.Size=20", "TypeText=a"};
    const QStringList second{"Font.Bold=-2", "Font.Bold=0", "TypeText=b"};
    QCOMPARE(wp.lines(), kInitial + first + kInitial + second);
}

void TestRenderWork::missingWorkFileIsAnError()
{
    RecordingWordProcessor wp;
    QVERIFY_THROWS_EXCEPTION(IoError, RenderWork(kBase + "2/gone.ldx", cp("a"), wp));
    // An empty recording shows that the work is read before the four opening settings are made, so
    // a failure leaves the document untouched.
    QVERIFY(wp.lines().isEmpty());
}

void TestRenderWork::manyWorksAsOneByOne()
{
    // Read ahead on the work threads, played in order: the document is the one a loop
    // gives, and a work that cannot be read stops it at the same place.
    qputenv("LUMO_THREADS", QByteArray("4"));
    const QByteArray text = cp(QStringLiteral("<название>|<участник><фамилия>,</участник><разрыв>"));
    QStringList files;
    for (int i = 0; i < 300; ++i)
        files << kBase + QLatin1String(i % 2 ? "2/three.ldx" : "2/bare.ldx");
    // Index 290 comes late enough for 290 works, 0 to 289, to be played before the error stops the
    // run.
    files[290] = kBase + QLatin1String("2/gone.ldx");
    RecordingWordProcessor loop;
    QString loopError;
    try {
        for (const QString &f : files)
            RenderWork(f, text, loop);
    } catch (const IoError &e) {
        loopError = e.message();
    }
    RecordingWordProcessor ahead;
    QString aheadError;
    try {
        renderWorks(files, text, ahead);
    } catch (const IoError &e) {
        aheadError = e.message();
    }
    // Unset before the checks, because a failing check returns at once and would leave the
    // variable set for later tests.
    qunsetenv("LUMO_THREADS");
    // Shows that the loop did fail. Without this, two empty messages would compare equal and the
    // test would pass with no error raised.
    QVERIFY(loopError.contains(QStringLiteral("gone.ldx")));
    QCOMPARE(aheadError, loopError);
    QCOMPARE(ahead.lines(), loop.lines());
}

// No window is needed, so the test runs without a GUI application. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRenderWork)
#include "tst_renderwork.moc"
