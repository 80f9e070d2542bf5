// The pupil's window saving through the real destination dialog and its recorder, as the
// program wires them: the dialog answered by the test, the disc a fake.
#include "config/builtin.h"
#include "destinationfixtures.h"
#include "entry/tfrmmain.h"
#include "fakes.h"
#include "platform/services.h"
#include "store/tempfolder.h"
#include "store/workfile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::test;

class TestEntrySave : public QObject
{
    Q_OBJECT
private slots:
    void savesWhereTheDialogSays_data()
    {
        QTest::addColumn<bool>("cd");
        QTest::newRow("folder") << false;
        QTest::newRow("disc") << true;
    }
    void savesWhereTheDialogSays()
    {
        QFETCH(bool, cd);
        // The folder, fakes and window are locals, so the rows share none of them. The window is
        // declared last and destroyed first, while the services it uses are still alive.
        QTemporaryDir dir;
        const QString work = dir.filePath(QStringLiteral("work.ldx"));
        writeFile(work, workBytes("2", "Crystals"));
        const QString out = dir.filePath(QStringLiteral("out"));
        FakePrompter prompter;
        FakeLauncher launcher;
        FakeDialogRunner dialogs;
        FakeRemovableDrives drives;
        FakeCdBurner burner;
        Services services{prompter, launcher};
        services.removableDrives = &drives;
        services.cdBurner = &burner;
        services.dialogs = &dialogs;
        QStringList shown;
        const auto answer = answering(cd ? pickCd() : pickFolder(out));
        // Records the name of each dialog opened and answers only the destination dialog; another
        // one would be rejected, and the size check below would then fail.
        dialogs.answer = [&](QDialog &d) {
            shown << d.objectName();
            return qobject_cast<TfrmChoosePath *>(&d) ? answer(d) : int(QDialog::Rejected);
        };
        TfrmMain window(services, configLinesFromBytes(builtinConfigBytes()), work);
        window.FormActivate();
        // Answers "no" to the offer to save over the file the work came from; this is what leads
        // on to the destination dialog.
        prompter.answers.enqueue(false); // not into the previous file

        window.btn_saveClick();

        QCOMPARE(shown.size(), 1);
        QCOMPARE(prompter.texts(QStringLiteral("error")), QStringList());
        if (cd) {
            // On the disc route the work is first written to the temporary folder, handed to the
            // recorder and then deleted. The fake still holds the path, so it can be compared
            // after the file is gone.
            const QString staged = TempFolder() + QStringLiteral("LumoDataFile.ldx");
            QCOMPARE(burner.burned, QStringList{staged});
            QVERIFY(!QFileInfo::exists(staged));
            QCOMPARE(prompter.texts(QStringLiteral("information")),
                     QStringList{QStringLiteral("Запись диска завершена")});
        } else {
            // Reading the theme back shows that the work itself was saved and not just a file of
            // that name. Saving to a folder ends without a message, while the disc route reports
            // completion.
            QCOMPARE(WorkReader(out + QStringLiteral("/LumoDataFile.ldx")).field("theme"), QByteArray("Crystals"));
            QCOMPARE(prompter.texts(QStringLiteral("information")), QStringList());
        }
    }
};

QTEST_MAIN(TestEntrySave)
#include "tst_entrysave.moc"
