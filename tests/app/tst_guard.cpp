/*
 * Checks the wrapper that guarded puts around a signal handler. One signal with two arguments
 * drives lambdas and a member function, first to see that each gets the arguments it takes, then
 * to see that a thrown exception ends as one error message on the fake prompter and does not leave
 * the emit.
 */
#include "fakes.h"
#include "platform/guard.h"
#include "store/errors.h"

#include <QObject>
#include <QTest>
#include <stdexcept>

using namespace lumo;
using lumo::test::FakePrompter;

class Emitter : public QObject
{
    Q_OBJECT
signals:
    void happened(int number, const QString &text);
};

class TestGuard : public QObject
{
    Q_OBJECT

    int m_received = -1;
    // Takes just the first of the signal's two arguments. The field starts at -1, so a 7 proves
    // the call.
    void takeNumber(int number) { m_received = number; }

private slots:
    void passesTheArgumentsTheHandlerTakes()
    {
        FakePrompter prompter;
        Emitter emitter;
        QString text;
        int number = 0;
        int calls = 0;
        connect(&emitter, &Emitter::happened, this, guarded(prompter, [&](int n, const QString &t) {
            number = n;
            text = t;
        }));
        // A handler without parameters must also be called, with both arguments dropped.
        connect(&emitter, &Emitter::happened, this, guarded(prompter, [&] { ++calls; }));
        connect(&emitter, &Emitter::happened, this, guarded(prompter, this, &TestGuard::takeNumber));
        emit emitter.happened(7, QStringLiteral("семь"));
        QCOMPARE(number, 7);
        QCOMPARE(text, QStringLiteral("семь"));
        QCOMPARE(calls, 1);
        QCOMPARE(m_received, 7);
        QVERIFY(prompter.calls.isEmpty());
    }

    // The number picks the exception to throw. IoError and Error bring a finished message that is
    // shown unchanged, while another standard exception gets a prefix before its own text.
    void showsTheFailureOnceAndReturns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("io") << 0 << QStringLiteral("Не удаётся записать файл «/tmp/a.ldx».");
        QTest::newRow("error") << 1 << QStringLiteral("Шаблон повреждён.");
        QTest::newRow("other") << 2 << QStringLiteral("Непредвиденная ошибка: bad thing");
    }

    void showsTheFailureOnceAndReturns()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        FakePrompter prompter;
        Emitter emitter;
        bool after = false;
        connect(&emitter, &Emitter::happened, this, guarded(prompter, [&] {
            if (kind == 0)
                throw IoError(QStringLiteral("Не удаётся записать файл «/tmp/a.ldx»."));
            if (kind == 1)
                throw Error(QStringLiteral("Шаблон повреждён."));
            throw std::runtime_error("bad thing");
        }));
        // The next handler still runs: the failure stayed inside its own.
        connect(&emitter, &Emitter::happened, this, [&] { after = true; });
        emit emitter.happened(1, QString());
        QCOMPARE(prompter.texts(QStringLiteral("error")), QStringList{shown});
        // Counts prompts of all kinds, so no second message came along with the error.
        QCOMPARE(prompter.calls.size(), 1);
        QVERIFY(after);
    }
};

// The moc include below is needed because the Q_OBJECT classes are defined in this source file and
// not in a header.
QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
