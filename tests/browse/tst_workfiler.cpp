/*
 * Drives WorkFiler through adding, importing, editing and deleting works in a temporary base
 * folder, with fakes standing in for the dialogs and the data-entry program. A typical test sets
 * what the launcher writes, calls a WorkFiler method, then compares the returned path or outcome,
 * the files on disk and the calls the fakes recorded. Answers and picked files must be queued on
 * the prompter before the call that asks for them. init renews the base and both fakes for each
 * test, while the temporary work file has a fixed name of its own and is removed separately.
 */
#include "browse/workfiler.h"
#include "browse/worklist.h"
#include "fakes.h"
#include "fulldisk.h"
#include "store/database.h"
#include "store/qtcompat.h"
#include "store/tempfolder.h"
#include "workfixture.h"

#include <QTemporaryDir>
#include <memory>
#include <QTest>

using namespace lumo;
using namespace lumo::test;

class TestWorkFiler : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_tmp = nullptr;
    // Ends in a slash, as m_base does, because the tests append file names directly.
    QString m_program;
    QString m_base;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;

    // Each call builds a new object, so two calls in one test share only the fakes and the files
    // on disk. Tests that call it twice therefore show that free numbers and duplicates are found
    // without help from the earlier object.
    WorkFiler filer() { return WorkFiler(m_prompter, m_launcher, m_program, m_base); }
    // The data-entry program "saves" these bytes to its argument; an empty array saves nothing.
    void moduleSaves(const QByteArray &bytes)
    {
        // Captured by value because the lambda runs later, inside addWork or editWork, when the
        // parameter is gone. Writing nothing leaves an add without a file, but leaves an edit with
        // the stored work as it was.
        m_launcher.onRun = [bytes](const QString &, const QString &arg) {
            if (!bytes.isEmpty())
                writeFile(arg, bytes);
        };
    }
    // The expected path of work k in group n. The name is appended directly, so GroupFolder has to
    // end in a slash.
    QString g(int n, int k) const { return GroupFolder(m_base, n) + QStringLiteral("LumoDataFile(%1).ldx").arg(k); }

private slots:
    void init()
    {
        // A new directory for each test keeps works filed by one test from taking numbers or
        // counting as duplicates in the next. Deleting the object in cleanup removes the tree.
        m_tmp = new QTemporaryDir;
        m_program = m_tmp->path() + QStringLiteral("/prog/");
        m_base = m_program + QStringLiteral("base/");
        QDir().mkpath(m_base);
        // Fresh fakes drop recorded calls and queued answers, and also the onRun lambda, which in
        // several tests captures locals by reference and must not outlive them.
        m_prompter = FakePrompter();
        m_launcher = FakeLauncher();
        // Removed before the test as well as after it, since a run that broke off never reached
        // cleanup.
        QFile::remove(TempWorkFile());
        QFile::remove(TempFolder() + "LumoDataFile(1).ldx");
    }
    void cleanup()
    {
        delete m_tmp;
        QFile::remove(TempWorkFile());
        QFile::remove(TempFolder() + "LumoDataFile(1).ldx");
    }

    // Nothing creates the folder of group 3 beforehand, and addWork is not told the group: it has
    // to read it from the saved bytes and make the folder itself.
    void addFilesIntoNewGroupFolderAsNumberOne()
    {
        WorkSpec w;
        w.group = "3";
        moduleSaves(workBytes(w));
        QCOMPARE(filer().addWork(), g(3, 1));
        QCOMPARE(readFile(g(3, 1)), workBytes(w));
        QVERIFY(!QFileInfo::exists(TempWorkFile()));
        QCOMPARE(m_launcher.calls.size(), 1);
        QCOMPARE(m_launcher.calls[0].path, m_program + "pupil.exe");
        QCOMPARE(m_launcher.calls[0].argument, TempWorkFile());
        QVERIFY(m_prompter.calls.isEmpty());
    }

    // w.group is left alone here; a WorkSpec belongs to group 2 by default, hence g(2, i).
    void addReusesTheGapAfterDelete()
    {
        WorkSpec w;
        for (int i = 1; i <= 3; ++i) {
            w.theme = "work " + QByteArray::number(i);
            moduleSaves(workBytes(w));
            QCOMPARE(filer().addWork(), g(2, i));
        }
        m_prompter.answers.enqueue(true);
        QVERIFY(filer().deleteWorks({g(2, 2)}));
        w.theme = "work 4";
        moduleSaves(workBytes(w));
        // Numbers 1 and 3 are still taken, so the new work gets the lowest free number, 2, and not
        // 4.
        QCOMPARE(filer().addWork(), g(2, 2));
        QCOMPARE(readFile(g(2, 2)), workBytes(w));
    }

    void addDeletesALeftOverTemporaryFile()
    {
        writeWork(TempWorkFile()); // from an add that never finished
        // Starts as true so that the test also fails if the launcher is never run. The check sits
        // inside the run because a leftover still there at that moment could be filed as if newly
        // saved.
        bool existedAtStart = true;
        m_launcher.onRun = [&](const QString &, const QString &arg) { existedAtStart = QFileInfo::exists(arg); };
        QVERIFY(filer().addWork().isEmpty());
        QVERIFY(!existedAtStart);
        QVERIFY(ListSubfolders(m_base).isEmpty());
    }

    void addFilesNothing_data()
    {
        QTest::addColumn<QByteArray>("saved");
        WorkSpec w;
        QTest::newRow("nothing saved") << QByteArray();
        w.group = "abc";
        QTest::newRow("group abc") << workBytes(w);
        // 0 does parse as a number, unlike abc, but is no group a work can be filed under.
        w.group = "0";
        QTest::newRow("group 0") << workBytes(w);
        QTest::newRow("not a work") << schoolBytes();
    }
    void addFilesNothing()
    {
        QFETCH(QByteArray, saved);
        moduleSaves(saved);
        QVERIFY(filer().addWork().isEmpty());
        QVERIFY(ListSubfolders(m_base).isEmpty());
        // Closing the program without a usable work is not treated as an error, so the user sees
        // no message.
        QVERIFY(m_prompter.calls.isEmpty());
    }

    void addWithFailedCopyKeepsTheTemporaryFile_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("group folder is a file") << false;
        QTest::newRow("full disk") << true;
    }
    void addWithFailedCopyKeepsTheTemporaryFile()
    {
        QFETCH(bool, fullDisk);
        // Stays null in the row with the blocking file; the later checks of disk rely on that.
        std::unique_ptr<FullDisk> disk;
        // Two ways to make the filing fail: a full disk at the base folder, whose trailing slash
        // chopped(1) drops, or a plain file named 5 that prevents a folder of that name.
        if (fullDisk)
            disk = std::make_unique<FullDisk>(m_base.chopped(1));
        else
            writeFile(m_base + "5", "a file where the group folder should be");
        WorkSpec w;
        w.group = "5";
        const QByteArray bytes = workBytes(w);
        // The disk fills up only after the program has saved, so the failure falls between the
        // save and the copy into the group folder.
        m_launcher.onRun = [&](const QString &, const QString &arg) {
            writeFile(arg, bytes);
            if (disk)
                disk->fill();
        };
        QVERIFY(filer().addWork().isEmpty());
        if (disk)
            disk->release();
        // Moved aside, so that the next add, which clears the temporary name, keeps it.
        const QString kept = TempFolder() + "LumoDataFile(1).ldx";
        // The message names both the place the work should have gone, g(5, 1), and the place where
        // its bytes now lie.
        QCOMPARE(m_prompter.texts("error"), QStringList{WorkFiler::addFailedText(g(5, 1), kept)});
        QVERIFY(m_prompter.texts("error").first().contains(kept));
        QVERIFY(!QFileInfo::exists(g(5, 1))); // nothing partial or empty filed
        moduleSaves(QByteArray());
        filer().addWork();
        QCOMPARE(readFile(kept), bytes);
    }

    void moduleHookSurroundsTheRun()
    {
        QStringList seen;
        // Kept in a variable because the hook belongs to this one object; a second filer() would
        // not have it.
        WorkFiler f = filer();
        f.setModuleHook([&](bool running) { seen << (running ? QStringLiteral("start") : QStringLiteral("end")); });
        m_launcher.onRun = [&](const QString &, const QString &) { seen << "run"; };
        f.addWork();
        QCOMPARE(seen, (QStringList{"start", "run", "end"}));
    }

    void addThroughARealStandInProgram()
    {
        // pupil.exe of the test: a script that writes the prepared work to its argument.
        WorkSpec w;
        w.group = "4";
        writeFile(m_program + "pupil.exe.src", workBytes(w));
        // $0 is the path of the script, so "$0.src" is the file written just above, and $1 is the
        // temporary work file passed by addWork. The quotes keep paths with blanks in one piece.
        writeFile(m_program + "pupil.exe", "#!/bin/sh\ncat \"$0.src\" > \"$1\"\n");
        // Without the execute permission for the owner the script could not be started.
        QFile::setPermissions(m_program + "pupil.exe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_launcher.reallyRun = true;
        QCOMPARE(filer().addWork(), g(4, 1));
        QCOMPARE(readFile(g(4, 1)), workBytes(w));
    }

    void importSkipsSilentlyAndFilesTheNew()
    {
        const QString in = m_tmp->path() + QStringLiteral("/in/");
        WorkSpec stored;
        writeWork(g(2, 1), stored);
        // Same bytes as the stored work under another name, so only a comparison of content can
        // show it to be a duplicate.
        writeWork(in + "dup.ldx", stored);
        writeFile(in + "school.ldx", schoolBytes());
        WorkSpec abc;
        abc.group = "abc";
        writeWork(in + "abc.ldx", abc);
        WorkSpec fresh;
        fresh.surname = cp("ПЕТРОВ");
        writeWork(in + "new.ldx", fresh);

        // The order picked here is the order of the results checked below.
        m_prompter.files.enqueue({in + "dup.ldx", in + "school.ldx", in + "abc.ldx", in + "new.ldx"});
        const QList<WorkFiler::ImportResult> r = filer().importWorks();
        QCOMPARE(m_prompter.texts("openFiles"), QStringList{QStringLiteral("Импорт|Данные|*.ldx|Все файлы|*.*")});
        // The dialog, then one message for the lot.
        QCOMPARE(m_prompter.calls.size(), 2);
        // The four files split into one added, one duplicate and two listed by path. A duplicate
        // is only counted, while a work without a usable group is listed together with files that
        // are no works.
        QCOMPARE(m_prompter.texts("information"),
                 QStringList{QStringLiteral("Добавлено работ: 1.\nПропущено, так как уже есть в базе: 1.\n\n"
                                            "Это не файлы работ:\n%1\n%2")
                                 .arg(in + "school.ldx", in + "abc.ldx")});
        QCOMPARE(r.size(), 4);
        QCOMPARE(r[0].outcome, WorkFiler::ImportOutcome::Duplicate);
        QCOMPARE(r[1].outcome, WorkFiler::ImportOutcome::NotWork);
        QCOMPARE(r[2].outcome, WorkFiler::ImportOutcome::NoGroup);
        QCOMPARE(r[3].outcome, WorkFiler::ImportOutcome::Filed);
        // Number 1 is held by the stored work, so the new one becomes number 2.
        QCOMPARE(r[3].path, g(2, 2));
        QCOMPARE(readFile(g(2, 2)), workBytes(fresh));
        QVERIFY(QFileInfo::exists(in + "new.ldx")); // the source stays
        QCOMPARE(ListFiles(GroupFolder(m_base, 2)).size(), 2);

        // The same file again is now a duplicate.
        QCOMPARE(filer().importFile(in + "new.ldx").outcome, WorkFiler::ImportOutcome::Duplicate);
    }

    void importGoesOnPastAnUnreadableFile()
    {
        // Reading this file fails at its first byte.
        const QString unreadable = QStringLiteral("/proc/self/mem");
        const QString in = m_tmp->path() + QStringLiteral("/in/new.ldx");
        writeWork(in, WorkSpec());
        // The unreadable file comes first, so filing the second one proves that the loop did not
        // stop at the failure.
        m_prompter.files.enqueue({unreadable, in});
        const QList<WorkFiler::ImportResult> r = filer().importWorks();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].outcome, WorkFiler::ImportOutcome::ReadFailed);
        QCOMPARE(r[1].outcome, WorkFiler::ImportOutcome::Filed);
        QCOMPARE(readFile(g(2, 1)), workBytes(WorkSpec()));
        QCOMPARE(m_prompter.calls.size(), 2);
        // One failed read turns the closing message from information into an error, but the counts
        // are still given, even when one is 0.
        QCOMPARE(m_prompter.texts("error"),
                 QStringList{QStringLiteral("Добавлено работ: 1.\nПропущено, так как уже есть в базе: 0.\n\n"
                                            "Не удалось прочитать:\n") + unreadable});
    }

    void importCancelledDoesNothing()
    {
        // No files are queued, so the fake returns an empty choice, just as a cancelled dialog
        // would.
        QVERIFY(filer().importWorks().isEmpty());
        QVERIFY(ListSubfolders(m_base).isEmpty());
    }

    void editMovesToTheNewGroupKeepingNameAndBytes()
    {
        const ConfigLines config = LoadConfig().value_or(ConfigLines());
        writeWork(g(2, 1));
        writeWork(g(2, 4));
        WorkSpec moved;
        moved.group = "3";
        moduleSaves(workBytes(moved));
        // Two works are selected, but only the first, g(2, 4), is opened and moved; g(2, 1) stays
        // in its folder.
        const WorkFiler::EditResult r = filer().editWork({g(2, 4), g(2, 1)}, MoveTarget::BaseGroupFolder);
        QCOMPARE(r.outcome, WorkFiler::EditOutcome::Moved);
        // The work keeps its number 4 although number 1 is free in group 3.
        QCOMPARE(r.path, g(3, 4));
        QCOMPARE(m_launcher.calls[0].argument, g(2, 4));
        QCOMPARE(readFile(g(3, 4)), workBytes(moved));
        QVERIFY(!QFileInfo::exists(g(2, 4)));
        QCOMPARE(groupListFiles(m_base, 2), QStringList{g(2, 1)});
        QCOMPARE(groupListRows(config, m_base, 3).size(), 1);
    }

    void editIntoAFolderHoldingTheSameName()
    {
        WorkSpec other;
        other.group = "3";
        other.theme = "other";
        writeWork(g(3, 1), other);
        writeWork(g(3, 3), other);
        writeWork(g(2, 1));
        WorkSpec moved;
        moved.group = "3";
        moduleSaves(workBytes(moved));
        const WorkFiler::EditResult r = filer().editWork({g(2, 1)}, MoveTarget::BaseGroupFolder);
        // Its own name, number 1, is taken in group 3, and so is 3, so the work gets the lowest
        // free number, 2, and the work already there is not overwritten.
        QCOMPARE(r.path, g(3, 2));
        QCOMPARE(readFile(g(3, 1)), workBytes(other));
        QCOMPARE(readFile(g(3, 2)), workBytes(moved));
    }

    void editWithNothingSaved()
    {
        writeWork(g(2, 1));
        const QByteArray before = readFile(g(2, 1));
        moduleSaves(QByteArray());
        // The program is given the stored file itself, so saving nothing leaves a work whose group
        // still matches its folder, and no move is due.
        QCOMPARE(filer().editWork({g(2, 1)}, MoveTarget::BaseGroupFolder).outcome, WorkFiler::EditOutcome::Kept);
        QCOMPARE(readFile(g(2, 1)), before);
    }

    void editBesideOwnFolder()
    {
        // The search windows move within the tree the file lies in.
        const QString elsewhere = m_tmp->path() + QStringLiteral("/copy/");
        writeWork(elsewhere + "2/LumoDataFile(1).ldx");
        WorkSpec moved;
        moved.group = "5";
        moduleSaves(workBytes(moved));
        const WorkFiler::EditResult r =
            filer().editWork({elsewhere + "2/LumoDataFile(1).ldx"}, MoveTarget::BesideOwnFolder);
        // Only the group folder in the path changes, from 2 to 5, within the same parent folder.
        // The base gets no folder for group 5.
        QCOMPARE(r.path, elsewhere + "5/LumoDataFile(1).ldx");
        QVERIFY(!QFileInfo::exists(GroupFolder(m_base, 5)));
    }

    void editWhenTheWorkIsGone()
    {
        writeWork(g(2, 1));
        // The file still exists after the run but no longer holds a work, and that is what Gone
        // reports.
        m_launcher.onRun = [](const QString &, const QString &arg) { writeFile(arg, schoolBytes()); };
        QCOMPARE(filer().editWork({g(2, 1)}, MoveTarget::BaseGroupFolder).outcome, WorkFiler::EditOutcome::Gone);
        QVERIFY(QFileInfo::exists(g(2, 1))); // nothing is deleted
    }

    void editWithFailedMoveStays()
    {
        writeWork(g(2, 1));
        // A plain file with the name of the group folder makes the move fail.
        writeFile(m_base + "7", "blocker");
        WorkSpec moved;
        moved.group = "7";
        moduleSaves(workBytes(moved));
        QCOMPARE(filer().editWork({g(2, 1)}, MoveTarget::BaseGroupFolder).outcome, WorkFiler::EditOutcome::MoveFailed);
        QCOMPARE(m_prompter.texts("error"), QStringList{QStringLiteral("Невозможно записать файл")});
        // The program saved in place before the move was tried, so the new bytes, which say group
        // 7, remain in the folder of group 2.
        QCOMPARE(readFile(g(2, 1)), workBytes(moved));
    }

    void nothingSelected()
    {
        QCOMPARE(filer().editWork({}, MoveTarget::BaseGroupFolder).outcome, WorkFiler::EditOutcome::NothingSelected);
        QVERIFY(!filer().deleteWorks({}));
        QCOMPARE(m_prompter.texts("information"),
                 (QStringList{QStringLiteral("Ничего не выбрано"), QStringLiteral("Ничего не выбрано")}));
        QVERIFY(m_launcher.calls.isEmpty());
    }

    void deleteAsksFirst()
    {
        writeWork(g(2, 1));
        writeWork(g(2, 2));
        // With no answer queued the fake says no, and both files must survive.
        QVERIFY(!filer().deleteWorks({g(2, 1), g(2, 2)})); // No
        QVERIFY(QFileInfo::exists(g(2, 1)) && QFileInfo::exists(g(2, 2)));
        m_prompter.answers.enqueue(true);
        QVERIFY(filer().deleteWorks({g(2, 1), g(2, 2)}));
        QVERIFY(!QFileInfo::exists(g(2, 1)) && !QFileInfo::exists(g(2, 2)));
        QVERIFY(QFileInfo(GroupFolder(m_base, 2)).isDir()); // the empty group folder stays
        // Two calls with two files each give two questions: it is asked once per call, not once
        // per file.
        QCOMPARE(m_prompter.texts("question"), listOfSize(2, QStringLiteral("Вы действительно хотите удалить участников?")));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The .moc include must follow
// because a class with Q_OBJECT is defined in this source file itself.
QTEST_GUILESS_MAIN(TestWorkFiler)
#include "tst_workfiler.moc"
