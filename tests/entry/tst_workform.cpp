// The data-entry rules without windows: the age group's section tree, the section's
// effect on theme and supervisors, the author checks and the free file name.
#include "config/builtin.h"
#include "entry/entryrules.h"
#include "entry/workform.h"
#include "store/cp1251.h"
#include "store/linereader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;

namespace {

// Unwraps the conversion result at once, so a text passed here must fit CP1251 completely.
QByteArray cp(const QString &text) { return cp1251::fromUnicode(text).value(); }

ConfigLines builtinConfig() { return configLinesFromBytes(builtinConfigBytes()); }
// A separate configuration in which section 1.1 takes supervisors and 1.2 does not.
ConfigLines noTeacherConfig() { return readFileLines(QStringLiteral(LUMO_TEST_DATA "/entry/noteacher-config.txt")); }

// Reads the top level only and keeps the tree's order, so a comparison with its result checks the
// order of the symposiums as well as which ones are there.
QList<QByteArray> rootCodes(const GroupSections &s)
{
    QList<QByteArray> codes;
    for (const SectionNode &n : s.tree())
        codes << n.code;
    return codes;
}

} // namespace

class TestWorkForm : public QObject
{
    Q_OBJECT
private slots:
    void groupTreeOffersOnlyTheGroupsSymposiums_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QList<QByteArray>>("roots");
        QTest::newRow("group 1") << 1 << QList<QByteArray>{"12", "14"};
        // The expected order is numeric: "10" follows "9", where a plain byte sort would put it
        // right after "1".
        QTest::newRow("group 4") << 4 << QList<QByteArray>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "13"};
        // An unknown group number has to give an empty tree, not an error.
        QTest::newRow("no such group") << 9 << QList<QByteArray>{};
    }
    void groupTreeOffersOnlyTheGroupsSymposiums()
    {
        QFETCH(int, group);
        QFETCH(QList<QByteArray>, roots);
        const GroupSections s(builtinConfig(), group);
        QCOMPARE(rootCodes(s), roots);
    }

    void sectionValidity_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("symposium of the group") << 1 << QByteArray("14") << true;
        QTest::newRow("section of the group") << 1 << QByteArray("14.10") << true;
        // Blanks around a code are ignored, so " 12.1 " is looked up as "12.1".
        QTest::newRow("blanks around") << 1 << QByteArray(" 12.1 ") << true;
        QTest::newRow("section of another group") << 1 << QByteArray("1.1") << false;
        QTest::newRow("symposium of another group") << 1 << QByteArray("7") << false;
        // Codes are CP1251 bytes, not UTF-8: \xE0 is the single byte of the Cyrillic small "а".
        QTest::newRow("lettered section") << 2 << QByteArray("2.1.\xE0") << true;
        QTest::newRow("unknown") << 2 << QByteArray("1.9") << false;
        QTest::newRow("empty") << 2 << QByteArray() << false;
    }
    void sectionValidity()
    {
        QFETCH(int, group);
        QFETCH(QByteArray, code);
        QFETCH(bool, valid);
        QCOMPARE(GroupSections(builtinConfig(), group).isValid(code), valid);
    }

    // The theme is passed by reference and setSection may rewrite it, so the same variable follows
    // the form through the whole sequence.
    void standardThemeLocksAndAnotherSectionFreesIt()
    {
        WorkForm form(builtinConfig());
        QString theme = QStringLiteral("Моя тема");
        form.chooseGroup(2, theme);
        // Goes from one fixed theme straight to the next: the typed text is replaced first, then
        // each fixed text by its successor, and the lock holds throughout.
        for (const char *code : {"7", "8", "9"}) {
            form.setSection(code, theme);
            QVERIFY(form.themeLocked());
            // standardTheme gives CP1251 bytes, and dereferencing it relies on each of the three
            // sections having such a theme.
            QCOMPARE(cp(theme), *standardTheme(form.config(), code));
        }
        // Leaving a fixed section must also empty the theme, or its text would stay in the field
        // as if the pupil had typed it.
        form.setSection("1.1", theme);
        QVERIFY(!form.themeLocked());
        QCOMPARE(theme, QString());
        // A move between two sections without a fixed theme, 1.1 to 2.2, leaves the typed text
        // alone.
        theme = QStringLiteral("Своя тема");
        form.setSection("2.2", theme);
        QCOMPARE(theme, QStringLiteral("Своя тема"));
    }

    void newGroupClearsASectionItDoesNotOffer()
    {
        WorkForm form(builtinConfig());
        QString theme;
        form.chooseGroup(2, theme);
        form.setSection("7", theme);
        // Makes sure section 7 really filled the theme; otherwise the check for an empty theme
        // after the group change would prove nothing.
        QVERIFY(!theme.isEmpty());
        // Group 1 offers only symposiums 12 and 14, so section 7 cannot survive the change.
        form.chooseGroup(1, theme);
        QCOMPARE(form.section(), QByteArray());
        QCOMPARE(theme, QString()); // the fixed text of the lost section goes with it
        QCOMPARE(cp1251::toUnicode(form.sectionText()), WorkForm::kNoSectionText);
        QVERIFY(!form.themeLocked());
    }

    // A section shows its code in brackets before the caption, while a symposium such as 14 shows
    // the caption alone. The double blanks inside the first caption are expected unchanged.
    void sectionFieldText_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("section") << QByteArray("2.2") << QStringLiteral("(2.2) Химия  и  химические  технологии");
        QTest::newRow("direction") << QByteArray("14") << QStringLiteral("Конкурс реферативных работ");
    }
    void sectionFieldText()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, text);
        // The lumo:: prefix is needed because the slot of the same name hides the free function
        // inside this class. The other slots named after the function they check do the same.
        QCOMPARE(cp1251::toUnicode(lumo::sectionFieldText(builtinConfig(), code)), text);
    }

    void noTeacherSectionDropsSupervisors()
    {
        WorkForm form(noTeacherConfig());
        QString theme = QStringLiteral("Тема");
        form.chooseGroup(1, theme);
        // Added directly to the form's public list before a section is chosen; the sections below
        // then decide whether the record carries it.
        form.supervisors.append(TDataTeach{"A", "B", "C", "D", "", ""});
        form.setSection("1.1", theme);
        QVERIFY(form.supervisorsEnabled());
        QCOMPARE(form.record("t", {}).supervisors.size(), 1);
        form.setSection("1.2", theme);
        QVERIFY(!form.supervisorsEnabled());
        // Looks at the record, since that is what gets saved. Whether the form still remembers the
        // supervisor is left open here.
        QVERIFY(form.record("t", {}).supervisors.isEmpty());
    }

    // The result is the index of the first missing field, or -1 if nothing is missing. A parent
    // may be left out entirely, but once one name part is given the others are required: with 18
    // and 19 empty, 17 still holds "x", so the answer is 18. The mother is checked before the
    // father, so 15 and 19 empty together give 19.
    void firstMissingAuthorField_data()
    {
        QTest::addColumn<QList<int>>("empty"); // indices left empty
        QTest::addColumn<int>("missing");
        QTest::newRow("complete") << QList<int>{} << -1;
        QTest::newRow("surname first") << QList<int>{0, 1, 7} << 0;
        QTest::newRow("patronymic") << QList<int>{2, 7} << 2;
        QTest::newRow("class") << QList<int>{7} << 7;
        QTest::newRow("mother's surname only") << QList<int>{18, 19} << 18;
        QTest::newRow("father's patronymic") << QList<int>{15} << 15;
        QTest::newRow("mother before father") << QList<int>{15, 19} << 19;
        QTest::newRow("no parents at all") << QList<int>{13, 14, 15, 17, 18, 19} << -1;
    }
    void firstMissingAuthorField()
    {
        QFETCH(QList<int>, empty);
        QFETCH(int, missing);
        TDataChild r;
        // Fills just the fields the check may ask for; the rest keep their default value, and the
        // "complete" row shows that they are not demanded.
        for (int i : {0, 1, 2, 6, 7, 13, 14, 15, 17, 18, 19})
            r[size_t(i)] = "x";
        for (int i : empty)
            r[size_t(i)] = i == 1 ? "  " : ""; // blanks count as empty
        QCOMPARE(lumo::firstMissingAuthorField(r), missing);
    }

    // A blank number drops the "№" sign together with the digits, so no dangling sign is left
    // after the name.
    void composeInstitution_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("with number") << QStringLiteral("5") << QStringLiteral("МОУ школа №5");
        QTest::newRow("no number") << QString() << QStringLiteral("МОУ школа");
        QTest::newRow("blank number") << QStringLiteral("  ") << QStringLiteral("МОУ школа");
    }
    void composeInstitution()
    {
        QFETCH(QString, number);
        QFETCH(QString, text);
        QCOMPARE(lumo::composeInstitution(QStringLiteral("МОУ"), QStringLiteral("школа"), number), text);
    }

    // properName also lowers the rest of the word, while firstLetterUpper leaves it as typed:
    // "иВАН" gives "Иван" and "ИВАН". The letter "ё" has its own row because it lies outside the
    // continuous а-я range. Empty input must come back empty.
    void nameCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("proper");
        QTest::addColumn<QString>("first");
        QTest::newRow("cyrillic") << QStringLiteral("иВАН") << QStringLiteral("Иван") << QStringLiteral("ИВАН");
        QTest::newRow("yo") << QStringLiteral("ёЖИК") << QStringLiteral("Ёжик") << QStringLiteral("ЁЖИК");
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void nameCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, proper);
        QFETCH(QString, first);
        QCOMPARE(properName(typed), proper);
        QCOMPARE(firstLetterUpper(typed), first);
    }

    void freeDataFileName()
    {
        QTemporaryDir dir;
        QCOMPARE(lumo::freeDataFileName(dir.path()), QStringLiteral("LumoDataFile.ldx"));
        // The call above only proposed a name, so the test creates the files itself. With the
        // plain name and (1) both taken, the next free one is (2).
        for (const char *name : {"LumoDataFile.ldx", "LumoDataFile(1).ldx"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(lumo::freeDataFileName(dir.path()), QStringLiteral("LumoDataFile(2).ldx"));
    }

    void addFileKeepsOneRowPerDocument()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Report.doc"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        // Closing flushes the byte, so the file is complete on disk before the form looks at it.
        f.close();
        WorkForm form;
        QVERIFY(form.addFile(path));
        QVERIFY(!form.addFile(path));
        QVERIFY(!form.addFile(dir.filePath(QStringLiteral("missing.doc"))));
        QCOMPARE(form.files.size(), 1);
        QCOMPARE(form.files[0].name, QStringLiteral("Report.doc"));
        // The row keeps the absolute folder apart from the file name, not the full path.
        QCOMPARE(form.files[0].source, QDir(dir.path()).absolutePath());
    }

    // A work file finds its documents by name: a second "report.doc" from another folder,
    // or one beside a stored document of that name, would come back as the first.
    void addFileRefusesANameTheListHolds_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("clashes");
        QTest::newRow("same name, other folder") << "Report.doc" << false << "Report.doc" << true;
        // Letter case is ignored for Latin letters only: REPORT.DOC clashes with Report.doc, but
        // ОТЧЁТ.doc and Отчёт.doc count as two names.
        QTest::newRow("Latin case differs") << "Report.doc" << false << "REPORT.DOC" << true;
        QTest::newRow("stored document") << "Report.doc" << true << "Report.doc" << true;
        QTest::newRow("Cyrillic case differs") << "Отчёт.doc" << false << "ОТЧЁТ.doc" << false;
        QTest::newRow("other name") << "Report.doc" << false << "Notes.doc" << false;
    }
    void addFileRefusesANameTheListHolds()
    {
        QFETCH(QString, listed);
        QFETCH(bool, stored);
        QFETCH(QString, added);
        QFETCH(bool, clashes);
        // Two folders keep the files apart on disk, so a clash can come only from the form's list.
        QTemporaryDir first, second;
        for (const QString &path : {first.filePath(listed), second.filePath(added)}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        WorkForm form;
        // A stored document is listed by its name and the work file that holds it; that work file
        // is never created here.
        if (stored)
            form.addStoredFile(listed, first.filePath(QStringLiteral("LumoDataFile.ldx")));
        else
            QVERIFY(form.addFile(first.filePath(listed)));
        QCOMPARE(form.nameClashes(second.filePath(added)), clashes);
        // addFile returns false both for a clash and for a repeated file, so nameClashes is what
        // tells the two apart.
        QCOMPARE(form.addFile(second.filePath(added)), !clashes);
        QCOMPARE(form.files.size(), clashes ? 1 : 2);
        if (!stored) // the very same file again is no clash: it is quietly kept once
            QVERIFY(!form.nameClashes(first.filePath(listed)));
    }
};

// Runs without a GUI application, so nothing exercised here may need a window or a display.
QTEST_GUILESS_MAIN(TestWorkForm)
#include "tst_workform.moc"
