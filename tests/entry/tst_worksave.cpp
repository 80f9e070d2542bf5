// The pupil's save past the form: which file each route writes and what the pupil is told,
// with the writer, the destination dialog and the disc answered by the test.
#include "entry/entrytexts.h"
#include "entry/worksave.h"
#include "fakes.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/tempfolder.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;
using lumo::test::FakeLauncher;
using lumo::test::FakePrompter;

// WorkSaver gets its writer, destination chooser and disc burner as functions, so each test
// records the calls and picks the answers. A save with a target path goes straight to the writer;
// an empty path makes the saver ask for a destination first.
class TestWorkSave : public QObject
{
    Q_OBJECT
private slots:
    // Every route writes once; a failed write is one error and nothing else, and the disc
    // is never asked for a work that could not be staged.
    void eachRouteWritesOnceAndTellsOnce_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QStringList>("information");
        QTest::addColumn<int>("burns");
        const QStringList none;
        for (const bool ok : {true, false}) {
            const char *outcome = ok ? "written" : "failed";
            // A new file is the one route that reports success, with the hand-over text; the other
            // routes finish silently unless documents were skipped.
            QTest::addRow("new file %s", outcome)
                << "new" << ok << none << (ok ? QStringList{entrytext::kSavedForHandOver} : none) << 0;
            QTest::addRow("previous file %s", outcome) << "previous" << ok << none << none << 0;
            QTest::addRow("folder %s", outcome) << "folder" << ok << none << none << 0;
            // The burner gets the work only if staging succeeded, hence one burn or none.
            QTest::addRow("disc %s", outcome) << "cd" << ok << none << none << (ok ? 1 : 0);
        }
        // Skipped documents do not make the save a failure: the file is written, and one message
        // lists the names on separate lines.
        QTest::newRow("documents left out")
            << "folder" << true << QStringList{QStringLiteral("a.doc"), QStringLiteral("b.doc")}
            << QStringList{entrytext::kNotStored + QStringLiteral("a.doc\nb.doc")} << 0;
    }
    void eachRouteWritesOnceAndTellsOnce()
    {
        QFETCH(QString, route);
        QFETCH(bool, ok);
        QFETCH(QStringList, skipped);
        QFETCH(QStringList, information);
        QFETCH(int, burns);
        QTemporaryDir dir;
        FakePrompter prompter;
        FakeLauncher launcher;
        Services services{prompter, launcher};

        // Stays empty for the folder and disc routes, which is what sends the saver to the
        // destination chooser.
        QString saveTarget;
        QString expected; // the file the writer must be given
        if (route == QLatin1String("new")) {
            saveTarget = expected = dir.filePath(QStringLiteral("new.ldx"));
        } else if (route == QLatin1String("previous")) {
            saveTarget = expected = dir.filePath(QStringLiteral("work.ldx"));
            // The file has to exist beforehand: that is what sets this route apart from "new" and
            // brings up the question.
            test::writeFile(saveTarget, "old");
            // The answer is queued before the save, because the question is asked in the middle of
            // it.
            prompter.answers.enqueue(true);
        } else if (route == QLatin1String("folder")) {
            // Occupies the default name, so the saver has to move on to (1) and not overwrite it.
            test::writeFile(dir.filePath(QStringLiteral("LumoDataFile.ldx")), "taken");
            expected = dir.filePath(QStringLiteral("LumoDataFile(1).ldx"));
        } else {
            // A work for the disc is first written to the temporary folder and handed to the
            // burner from there.
            expected = TempFolder() + QStringLiteral("LumoDataFile.ldx");
        }

        QStringList written;
        // Stands in for the real writer: it notes the target and creates the file only on success,
        // so a failed row leaves nothing on disk. The locals are captured by reference and must
        // outlive the saver's call.
        WorkSaver saver(services, [&](const QString &target, const WorkRecord &) {
            written << target;
            WriteOutcome outcome;
            outcome.ok = ok;
            if (ok)
                test::writeFile(target, "work");
            else
                outcome.error = QStringLiteral("диск полон");
            outcome.skipped = skipped;
            return outcome;
        });
        int chosen = 0;
        QStringList handed;
        saver.setDestination(
            [&] {
                ++chosen;
                // The first member chooses the disc over a folder, and the folder is given with
                // its trailing slash.
                return std::optional<SaveDestination>(SaveDestination{route == QLatin1String("cd"), dir.path() + '/'});
            },
            [&](const QStringList &files, QString *) {
                // The staged file is read during the burn itself, so it must be complete by then
                // and may be removed only after this function returns.
                handed += files;
                // The disc gets the staged work whole.
                return test::readFile(files.first()) == "work";
            });

        saver.save(saveTarget, WorkRecord());

        // Comparing the whole list catches a second write as well as a wrong target.
        QCOMPARE(written, QStringList{expected});
        QCOMPARE(chosen, saveTarget.isEmpty() ? 1 : 0);
        QCOMPARE(prompter.texts(QStringLiteral("question")),
                 route == QLatin1String("previous") ? QStringList{QStringLiteral("Сохранить в прежний файл?")}
                                                    : QStringList());
        // The writer's own error text follows the general message after an empty line.
        QCOMPARE(prompter.texts(QStringLiteral("error")),
                 ok ? QStringList()
                    : QStringList{QStringLiteral("Произошла ошибка при создании базы данных\n\nдиск полон")});
        QCOMPARE(prompter.texts(QStringLiteral("information")), information);
        // Counts files, not calls: one burn hands over exactly one file.
        QCOMPARE(handed.size(), burns);
        if (route == QLatin1String("cd"))
            QVERIFY(!QFileInfo::exists(expected)); // the staged copy does not stay behind
    }

    // A cancelled destination dialog writes nothing and says nothing.
    void cancelledDestinationWritesNothing()
    {
        FakePrompter prompter;
        FakeLauncher launcher;
        Services services{prompter, launcher};
        int writes = 0;
        WorkSaver saver(services, [&](const QString &, const WorkRecord &) {
            ++writes;
            return WriteOutcome{true, {}, {}};
        });
        // An empty optional means the dialog was cancelled. The burner is an empty function, as
        // this path must never reach it.
        saver.setDestination([] { return std::optional<SaveDestination>(); }, {});
        saver.save(QString(), WorkRecord());
        QCOMPARE(writes, 0);
        // Covers every kind of prompt at once: cancelling brings neither an error nor a question.
        QVERIFY(prompter.calls.isEmpty());
    }

    // The theme is looked at first, then the memos in page order; the first refusal names
    // the field and, for a memo, its tag.
    void firstRefusedTextIsNamed_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("science");
        QTest::addColumn<QString>("con");
        QTest::addColumn<QByteArray>("refusedTag");
        QTest::addColumn<QString>("refusal");
        const QString theme = QStringLiteral("Кристаллы соли");
        // A line starting with "[1]" is ordinary text, such as a reference list, and has to pass,
        // whereas the "[/data]" line further down is refused.
        const QString fine = QStringLiteral("Первая строка\n[1] Иванов И. И.");
        QTest::newRow("all fine") << theme << fine << fine << QByteArray() << QString();
        // Ω does not exist in CP1251. The tag stays empty because the theme is not a memo, so a
        // refusal with an empty tag points to the theme.
        QTest::newRow("theme") << QStringLiteral("Ω") << QStringLiteral("[A1]") << fine << QByteArray()
                               << QStringLiteral("Тема вашей научной работы");
        QTest::newRow("later page") << theme << fine << QStringLiteral("Ω") << QByteArray("con")
                                    << QStringLiteral("12. Выводы");
        // Both memos are unacceptable, and the one on the earlier page is reported.
        QTest::newRow("earlier page first") << theme << QStringLiteral("текст\n[/data]") << QStringLiteral("Ω")
                                            << QByteArray("science") << QStringLiteral("2. Тема в науке");
    }
    void firstRefusedTextIsNamed()
    {
        QFETCH(QString, theme);
        QFETCH(QString, science);
        QFETCH(QString, con);
        QFETCH(QByteArray, refusedTag);
        QFETCH(QString, refusal);
        TypedTexts typed{theme, {{"science", science}, {"con", con}}};
        const EncodedTexts encoded = encodeTypedTexts(typed);
        QCOMPARE(encoded.refusedTag, refusedTag);
        if (refusal.isEmpty()) {
            QCOMPARE(encoded.refusal, QString());
            QCOMPARE(encoded.theme, cp1251::fromUnicode(theme).value());
            // All 14 memos come back although two were typed. An untouched one, such as "hyp",
            // holds a single empty line and not an empty list.
            QCOMPARE(encoded.texts.size(), 14);
            QCOMPARE(encoded.texts.value("con"), cp1251::fromUnicode(con).value().split('\n'));
            QCOMPARE(encoded.texts.value("hyp"), Lines{QByteArray()});
        } else {
            // The field name is only part of the message, so it is searched for, and the full text
            // is printed if it is absent.
            QVERIFY2(encoded.refusal.contains(refusal), qPrintable(encoded.refusal));
        }
    }
};

QTEST_MAIN(TestWorkSave)
#include "tst_worksave.moc"
