/*
 * Checks the declension of Russian personal names, the reading of case questions, the guessing of
 * gender and the joining of name parts. The table tests work in pairs: a function ending in _data
 * adds rows, and the test of the same name runs once per row and fetches its values by column
 * name. The name forms come from a text file, while the other tables are written out here.
 */
#include "documents/declension.h"

#include <QFile>
#include <QtTest>

using namespace lumo;

Q_DECLARE_METATYPE(lumo::NameCase)

class TestDeclension : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void questions_data();
    void questions();
    void genderFromTheBestWitness_data();
    void genderFromTheBestWitness();
    void fullNameAndInitials();
};

void TestDeclension::names_data()
{
    QTest::addColumn<QStringList>("forms"); // nominative, genitive, dative, instrumental, prepositional

    QFile file(QStringLiteral(LUMO_TEST_DATA "/decline/names.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    int count = 0;
    // A line holds five forms divided by "|", in the order of the cases above. Empty lines and
    // lines starting with "#" are skipped.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList forms = QString::fromUtf8(line).split(QLatin1Char('|'));
        // A line with another number of forms ends the function here, so the rows after it are not
        // added.
        QCOMPARE(forms.size(), 5);
        QTest::newRow(qPrintable(forms.first())) << forms;
        ++count;
    }
    // Without this check a file of comments alone would give no rows, and the names would go
    // untested unnoticed.
    QVERIFY(count > 0);
}

void TestDeclension::names()
{
    QFETCH(QStringList, forms);
    // Surname, name and whatever follows as the patronymic ("Рашид оглы").
    const QStringList words = forms.first().split(QLatin1Char(' '));
    // value() gives an empty string for a missing word, so short names are fine. With four words,
    // the third and fourth together form the patronymic.
    const PersonName person{words.value(0), words.value(1), words.mid(2).join(QLatin1Char(' '))};
    // The order must match the columns of the data file, since one index serves both. The
    // nominative is included to show that it comes back unchanged.
    const NameCase cases[] = {NameCase::Nominative, NameCase::Genitive, NameCase::Dative, NameCase::Instrumental,
                              NameCase::Prepositional};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(fullName(declineName(person, cases[i])), forms.at(i));
}

void TestDeclension::questions_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("expected"); // -1: not a question

    QTest::newRow("кого") << QStringLiteral("кого") << int(NameCase::Genitive);
    QTest::newRow("КОМУ") << QStringLiteral("КОМУ") << int(NameCase::Dative);
    // Spaces around the question, and the doubled space in "о  ком" below, must not matter.
    QTest::newRow("кем") << QStringLiteral(" кем ") << int(NameCase::Instrumental);
    QTest::newRow("ком") << QStringLiteral("ком") << int(NameCase::Prepositional);
    QTest::newRow("о ком") << QStringLiteral("о  ком") << int(NameCase::Prepositional);
    QTest::newRow("кто") << QStringLiteral("кто") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestDeclension::questions()
{
    QFETCH(QString, question);
    QFETCH(int, expected);
    const std::optional<NameCase> c = nameCaseFromQuestion(question);
    QCOMPARE(c ? int(*c) : -1, expected);
}

void TestDeclension::genderFromTheBestWitness_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("patronymic");
    QTest::addColumn<int>("gender");

    // The patronymic outweighs a name and a surname that say otherwise.
    QTest::newRow("patronymic, female") << "Шевчук" << "Саша" << "Ивановна" << int(Gender::Female);
    QTest::newRow("patronymic, male") << "Иванова" << "Женя" << "Петрович" << int(Gender::Male);
    // This surname tells nothing about gender, so the name decides, even against its usual ending.
    QTest::newRow("name, male in -а") << "Шевчук" << "Никита" << "" << int(Gender::Male);
    QTest::newRow("name, female in -ь") << "Шевчук" << "Любовь" << "" << int(Gender::Female);
    // Саша fits both genders, which leaves the surname's ending to decide.
    QTest::newRow("surname") << "Смирнова" << "Саша" << "" << int(Gender::Female);
    QTest::newRow("nothing tells") << "Шевчук" << "Саша" << "" << int(Gender::Unknown);
}

void TestDeclension::genderFromTheBestWitness()
{
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QString, patronymic);
    QFETCH(int, gender);
    QCOMPARE(int(personGender({surname, name, patronymic})), gender);
}

void TestDeclension::fullNameAndInitials()
{
    // Outer spaces are trimmed, and the empty name leaves no second space between the remaining
    // parts.
    QCOMPARE(fullName({QStringLiteral(" Иванова "), QString(), QStringLiteral("Петровна")}),
             QStringLiteral("Иванова Петровна"));
    // The initial is capitalised even when the name is typed in small letters.
    QCOMPARE(initialsAndSurname({QStringLiteral("Иванова"), QStringLiteral("мария"), QStringLiteral("Петровна")}),
             QStringLiteral("М. П. Иванова"));
    // A missing part drops out together with its dot and space; with both missing only the surname
    // remains.
    QCOMPARE(initialsAndSurname({QStringLiteral("Иванова"), QStringLiteral("Мария"), QString()}),
             QStringLiteral("М. Иванова"));
    QCOMPARE(initialsAndSurname({QStringLiteral("Иванова"), QString(), QString()}), QStringLiteral("Иванова"));
}

QTEST_GUILESS_MAIN(TestDeclension)
#include "tst_declension.moc"
