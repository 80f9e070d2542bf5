/*
 * Checks how a school form becomes the lines of info.ldx, and which forms are refused before that.
 * The tests start from one filled form, change a line or two of it and hand it to the functions
 * for storing, captions, phone states or checking. Nothing is shared between them, since
 * filledForm() builds a new form on each call, so they can run in any order. Expected bytes are
 * built from Unicode literals through cp(), because the file is stored in the Windows-1251 code
 * page.
 */
#include "school/schoolform.h"
#include "store/cp1251.h"
#include "store/schoolfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

// Unwraps the conversion unchecked, so pass only text that the code page can hold; refused
// characters are tested as QString instead.
QByteArray cp(const QString &text)
{
    return cp1251::fromUnicode(text).value();
}

// A form as a coordinator fills it, every phone left as the empty mask.
SchoolForm filledForm()
{
    SchoolForm form;
    // Texts are indexed by line number. The caption line is not filled in here, because
    // schoolDataLines() composes it from type, name and number.
    auto &t = form.texts;
    t[SchoolAddressLine] = QStringLiteral("ул. Ленина, 1");
    t[SchoolEmailLine] = QStringLiteral("lyceum5@mail.ru");
    t[CoordinatorSurnameLine] = QStringLiteral("Иванова");
    t[CoordinatorNameLine] = QStringLiteral("Мария");
    t[CoordinatorPatronymicLine] = QStringLiteral("Петровна");
    t[DirectorSurnameLine] = QStringLiteral("Сидоров");
    t[DirectorNameLine] = QStringLiteral("Пётр");
    t[DirectorPatronymicLine] = QStringLiteral("Ильич");
    t[InstitutionTypeLine] = QStringLiteral("МОУ");
    t[InstitutionNameLine] = QStringLiteral("лицей");
    t[InstitutionNumberLine] = QStringLiteral("5");
    t[SchoolCityLine] = QStringLiteral("Челябинск");
    // The phones get the displayed mask rather than an empty string, as an untouched phone field
    // would show it. The tests rely on that mask counting as "no phone".
    for (int line = 0; line < kSchoolLineCount; ++line)
        if (isPhoneLine(line))
            t[size_t(line)] = kEmptyPhone;
    return form;
}

} // namespace

class TestSchoolForm : public QObject
{
    Q_OBJECT
private slots:
    void fileOfFilledFormIsExact()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("info.ldx");
        writeSchoolFile(path, schoolDataLines(filledForm()));

        // Four header lines, then eighteen data lines in fixed order, then the closing tag. The
        // empty lines are phones whose mask was left blank; they must stay, because a line's
        // meaning depends on its position alone.
        const QByteArray expected = cp(QStringLiteral(
            "[level]\r\ns\r\n[/level]\r\n[data]\r\n"
            "МОУ лицей №5\r\n"
            "ул. Ленина, 1\r\n"
            "\r\n"
            "lyceum5@mail.ru\r\n"
            "Иванова\r\nМария\r\nПетровна\r\n"
            "\r\n\r\n"
            "Сидоров\r\nПётр\r\nИльич\r\n"
            "\r\n\r\n"
            "МОУ\r\nлицей\r\n5\r\nЧелябинск\r\n"
            "[/data]\r\n"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }

    void phonesAreStoredAsDisplayed()
    {
        SchoolForm form = filledForm();
        form.texts[SchoolPhoneLine] = QStringLiteral("(___)123-45-67");
        form.texts[FaxLine] = QStringLiteral("(351)765-43-21");
        const auto data = schoolDataLines(form);
        // Underscores of a missing area code go into the file with the digits. Only a wholly empty
        // mask is turned into an empty line, as the secretary's phone shows.
        QCOMPARE(data[SchoolPhoneLine], QByteArray("(___)123-45-67"));
        QCOMPARE(data[FaxLine], QByteArray("(351)765-43-21"));
        QCOMPARE(data[SecretaryPhoneLine], QByteArray());
    }

    void caption_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("caption");
        QTest::newRow("number") << "5" << "МОУ лицей №5";
        QTest::newRow("empty number") << "" << "МОУ лицей";
        QTest::newRow("blanks only") << "   " << "МОУ лицей";
        // Blanks matter only when there is nothing else: "   " drops the "№" altogether, while "
        // 12а" keeps its leading blank after the sign.
        QTest::newRow("number kept as typed") << " 12а" << "МОУ лицей № 12а";
    }
    void caption()
    {
        QFETCH(QString, number);
        QFETCH(QString, caption);
        QCOMPARE(composeSchoolCaption(cp(QStringLiteral("МОУ")), cp(QStringLiteral("лицей")), cp(number)), cp(caption));
        SchoolForm form = filledForm();
        form.texts[InstitutionNumberLine] = number;
        // The same caption must come out of the whole form, so the stored line cannot drift from
        // the composing function.
        QCOMPARE(schoolDataLines(form)[SchoolCaptionLine], cp(caption));
    }

    void phoneState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("empty mask") << kEmptyPhone << int(PhoneState::Empty);
        QTest::newRow("empty text") << "" << int(PhoneState::Empty);
        QTest::newRow("no area code") << "(___)123-45-67" << int(PhoneState::Complete);
        // The seven digits after the bracket decide. An unfinished area code passes, but a full
        // area code with no number after it is incomplete.
        QTest::newRow("part of an area code") << "(35_)123-45-67" << int(PhoneState::Complete);
        QTest::newRow("full") << "(351)123-45-67" << int(PhoneState::Complete);
        QTest::newRow("last digit missing") << "(351)123-45-6_" << int(PhoneState::Incomplete);
        QTest::newRow("area code only") << "(351)___-__-__" << int(PhoneState::Incomplete);
    }
    void phoneState()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        // Qualified because the test slot of the same name hides the function inside this class.
        QCOMPARE(int(lumo::phoneState(text)), state);
    }

    // The mandatory order itself is run through the page, where it moves the focus.
    void refusedText_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("inMessage");
        QTest::newRow("emoji in address") << int(SchoolAddressLine) << QStringLiteral("ул. Мира 😀") << int(SchoolProblem::Unencodable) << "\"Адрес\"";
        QTest::newRow("latin accent in surname") << int(DirectorSurnameLine) << QStringLiteral("Šimek") << int(SchoolProblem::Unencodable) << "\"Фамилия директора\"";
        QTest::newRow("line break in e-mail") << int(SchoolEmailLine) << QStringLiteral("a@b.ru\nc") << int(SchoolProblem::LineBreak) << "\"Адрес электронной почты\"";
        QTest::newRow("line break in number") << int(InstitutionNumberLine) << QStringLiteral("5\r") << int(SchoolProblem::LineBreak) << "\"Номер\"";
        // The tag is recognised despite its capitals and the blanks around it, and the message
        // quotes it without those blanks.
        QTest::newRow("closing data tag") << int(SchoolAddressLine) << QStringLiteral(" [/DATA] ") << int(SchoolProblem::TagLine) << "«[/DATA]»";
        QTest::newRow("incomplete fax") << int(FaxLine) << QStringLiteral("(___)123-4_-__") << int(SchoolProblem::IncompletePhone) << "\"Факс\"";
    }
    void refusedText()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(int, problem);
        QFETCH(QString, inMessage);
        SchoolForm form = filledForm();
        form.texts[size_t(line)] = text;
        const SchoolCheck check = checkSchoolForm(form);
        QCOMPARE(int(check.problem), problem);
        // The rest of the form is valid, so the reported line must be the changed one.
        QCOMPARE(check.line, line);
        QVERIFY2(schoolCheckMessage(check).contains(inMessage), qPrintable(schoolCheckMessage(check)));
    }

    void bracketedTextIsKept()
    {
        SchoolForm form = filledForm();
        // Brackets alone are no reason to refuse a text; the closing data tag above is.
        form.texts[SchoolAddressLine] = QStringLiteral("[корпус 2]");
        QVERIFY(checkSchoolForm(form).ok());
    }

    void missingComesBeforeRefusedText()
    {
        SchoolForm form = filledForm();
        // The address comes earlier in the form, yet the missing patronymic is reported: absent
        // mandatory text outranks text that cannot be stored.
        form.texts[SchoolAddressLine] = QStringLiteral("😀");
        form.texts[DirectorPatronymicLine] = QString();
        const SchoolCheck check = checkSchoolForm(form);
        QCOMPARE(int(check.problem), int(SchoolProblem::Missing));
        QCOMPARE(check.line, int(DirectorPatronymicLine));
        QCOMPARE(schoolCheckMessage(check), QStringLiteral("Заполнены не все обязательные поля"));
        // Control case: the unchanged form passes, so the refusals above come from what each test
        // altered.
        QVERIFY(checkSchoolForm(filledForm()).ok());
    }
};

QTEST_GUILESS_MAIN(TestSchoolForm)
#include "tst_schoolform.moc"
