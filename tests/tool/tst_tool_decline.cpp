/*
 * Checks the decline subcommand, which puts a Russian surname, first name and optional patronymic
 * into a grammatical case. Every test starts the tool once per data row and compares its status
 * and output. One group of rows asks for a single case, one test asks for all cases at once, and
 * the last rows are calls that must be refused.
 */
#include "toolrun.h"

#include <QTest>

using lumo::test::runTool;

class TestToolDecline : public QObject
{
    Q_OBJECT
private slots:
    void oneCase_data();
    void oneCase();
    void everyCaseWithoutTheOption();
    void usageErrors_data();
    void usageErrors();
};

void TestToolDecline::oneCase_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");

    const QStringList maria{"Иванова", "Мария", "Петровна"};
    QTest::newRow("кому") << QStringList{"--case", "кому"} + maria << "Ивановой Марии Петровне\n";
    QTest::newRow("о ком, one argument") << QStringList{"--case", "о ком"} + maria << "Ивановой Марии Петровне\n";
    // The case name о ком contains a blank, so it must also be understood when the shell passes it
    // as two arguments.
    QTest::newRow("о ком, two arguments") << QStringList{"--case", "о", "ком"} + maria << "Ивановой Марии Петровне\n";
    // The option may follow the names as well as precede them.
    QTest::newRow("option last") << maria + QStringList{"--case", "кем"} << "Ивановой Марией Петровной\n";
    // A surname in capitals gets its ending in capitals too, and two words are enough.
    QTest::newRow("no patronymic") << QStringList{"--case", "кого", "ПЕТРОВ", "Лев"} << "ПЕТРОВА Льва\n";
}

void TestToolDecline::oneCase()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const auto r = runTool(QStringList{"decline"} + args);
    QCOMPARE(r.code, 0);
    QCOMPARE(QString::fromUtf8(r.out), expected);
}

void TestToolDecline::everyCaseWithoutTheOption()
{
    // Without --case each case is printed on its own line behind its question word, starting with
    // the unchanged name.
    const auto r = runTool({"decline", "Петров", "Сергей", "Иванович"});
    QCOMPARE(r.code, 0);
    QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("кто: Петров Сергей Иванович\n"
                                                      "кого: Петрова Сергея Ивановича\n"
                                                      "кому: Петрову Сергею Ивановичу\n"
                                                      "кем: Петровым Сергеем Ивановичем\n"
                                                      "о ком: Петрове Сергее Ивановиче\n"));
}

void TestToolDecline::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    // The full listing contains кто, but as a value of --case it is refused.
    QTest::newRow("unknown case") << QStringList{"--case", "кто", "Петров", "Сергей"};
    QTest::newRow("one word") << QStringList{"Петров"};
    // Two or three words are accepted, so one word and four words test both sides of that limit.
    QTest::newRow("four words") << QStringList{"Петров", "Сергей", "Иванович", "Лишний"};
    QTest::newRow("outside the code page") << QStringList{"Petrov🙂", "Sergey"};
}

void TestToolDecline::usageErrors()
{
    QFETCH(QStringList, args);
    const auto r = runTool(QStringList{"decline"} + args);
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.startsWith("lumo-tool: "));
}

QTEST_GUILESS_MAIN(TestToolDecline)
#include "tst_tool_decline.moc"
