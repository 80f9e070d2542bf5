/*
 * Generates the pupil's program through the destination dialog and reads back what reached the
 * folder, drive or disc. Most tests call dialog(), which makes the set of services, and then
 * generate(), which adds the dialog runner to that same set and starts the generator, so the order
 * of the two matters. A written program is recognised by the configuration it carries, which must
 * equal the current one. Tests that write with the real xorriso are skipped when it is not
 * installed; the others use a fake recorder or none.
 */
#include "app/entrygenerator.h"
#include "app/tfrmschoolmain.h"
#include "config/carrier.h"
#include "config/config.h"
#include "destinationfixtures.h"
#include "form/formpage.h"
#include "fakes.h"
#include "platform/services.h"
#include "platform/xorrisoburner.h"
#include "store/database.h"
#include "store/tempfolder.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::test;

class TestGeneration : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;
    FakeDialogRunner m_dialogs;
    FakeRemovableDrives m_drives;
    FakeCdBurner m_fakeBurner;
    // One set at a time: a new call of dialog() destroys the previous set, so a dialog made
    // earlier must not be used after it.
    std::unique_ptr<Services> m_services;

    QString tmp(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // The recorder is not owned. A test that makes its own declares it before the dialog, so that
    // it outlives the dialog.
    std::unique_ptr<TfrmChoosePath> dialog(CdBurner *burner)
    {
        m_services = std::make_unique<Services>(Services{m_prompter, m_launcher});
        m_services->removableDrives = &m_drives;
        m_services->cdBurner = burner;
        return std::make_unique<TfrmChoosePath>(*m_services);
    }

    // The generator opens the dialog through the runner in the services, so the answer must be in
    // place before generate() is called. Needs a set already made by dialog().
    void generate(TfrmChoosePath &d, DialogAnswer answer)
    {
        m_dialogs.answer = answering(std::move(answer));
        m_services->dialogs = &m_dialogs;
        EntryGenerator(d, *m_services).generate();
    }

    // A file with no configuration trailer gives an empty result, which counts as false before
    // anything is dereferenced. Otherwise all bytes must match.
    static bool carriesCurrentConfig(const QString &path)
    {
        const auto config = readConfigTrailerOfFile(path);
        return config && *config == currentConfigBytes();
    }

private slots:
    void initTestCase()
    {
        // When this fails Qt Test runs none of the tests. That matters because an invalid
        // temporary folder has an empty path, and tmp() would then give names in the root of the
        // file system.
        QVERIFY(m_dir.isValid());
        // The built-in program and configuration: nothing of that name in the working folder.
        QDir::setCurrent(tmp(QString()));
    }

    void init()
    {
        m_dialogs.answer = {};
        m_prompter.calls.clear();
        m_drives.drives.clear();
        m_fakeBurner = FakeCdBurner();
        // A pupil.exe in the working folder is used in place of the built-in program. The one
        // written by moduleThatIsNoProgram() would spoil the tests after it, so it is removed;
        // usually there is none and the result is ignored.
        QFile::remove(tmp(QStringLiteral("pupil.exe")));
    }

    void toFolderOverwritingSilently()
    {
        auto d = dialog(&m_fakeBurner);
        const QString target = tmp(QStringLiteral("out/Signup.exe"));
        // Puts an old file in the way. It must be replaced with no question asked, which the empty
        // call list at the end confirms.
        writeFile(target, "an older program");
        generate(*d, pickFolder(tmp(QStringLiteral("out"))));
        QVERIFY(carriesCurrentConfig(target));
        // The program has to be runnable where it lands, not just complete.
        QVERIFY(QFileInfo(target).isExecutable());
        // The page must come from the same configuration as the one the program carries.
        QCOMPARE(readFile(tmp(QStringLiteral("out/Signup.html"))), formPage(currentConfigBytes()));
        QVERIFY(m_prompter.calls.isEmpty());
    }

    void toRemovableDriveRoot()
    {
        QDir().mkpath(tmp(QStringLiteral("stick")));
        m_drives.drives = {{tmp(QStringLiteral("stick/")), QStringLiteral("STICK")}};
        auto d = dialog(&m_fakeBurner);
        generate(*d, pickDrive(0));
        QVERIFY(carriesCurrentConfig(tmp(QStringLiteral("stick/Signup.exe"))));
        QVERIFY(m_prompter.calls.isEmpty());
    }

    void cancelledWritesNothing()
    {
        auto d = dialog(&m_fakeBurner);
        // The folder exists, so the missing program can only be due to the cancel.
        QDir().mkpath(tmp(QStringLiteral("none")));
        generate(*d, [this](TfrmChoosePath &dlg) {
            child<QLineEdit>(&dlg, "edt_path")->setText(tmp(QStringLiteral("none")));
            child<QPushButton>(&dlg, "btn_cancel")->click();
        });
        QVERIFY(!QFileInfo::exists(tmp(QStringLiteral("none/Signup.exe"))));
        QVERIFY(m_prompter.calls.isEmpty());
    }

    void toDiscImage()
    {
        const QString iso = tmp(QStringLiteral("signup.iso"));
        // The recorder takes its device from this variable when constructed, so the variable is
        // needed for that one line only and is cleared before anything else can read it. The
        // "stdio:" prefix makes xorriso write to an ordinary file instead of a drive.
        qputenv("LUMO_CD_DEVICE", ("stdio:" + iso).toUtf8());
        XorrisoBurner burner;
        qunsetenv("LUMO_CD_DEVICE");
        if (burner.BurnerDrive().isEmpty())
            QSKIP("xorriso is not installed");
        auto d = dialog(&burner);
        generate(*d, pickCd());
        // Checked with no waiting: the generator returns only after the background write has
        // ended.
        QVERIFY(!burner.IsBurning());
        QCOMPARE(m_prompter.texts(QStringLiteral("error")), QStringList());
        QCOMPARE(m_prompter.texts(QStringLiteral("information")), QStringList{QStringLiteral("Запись диска завершена")});
        QVERIFY(!QFileInfo::exists(TempFolder() + QStringLiteral("Signup.exe")));
        const QString out = tmp(QStringLiteral("disc"));
        QVERIFY(extractImage(iso, out));
        // The image holds exactly these two files at its root, with no trace of the temporary
        // folder they came from.
        QCOMPARE(treeOf(out), (QStringList{QStringLiteral("Signup.exe"), QStringLiteral("Signup.html")}));
        QVERIFY(carriesCurrentConfig(out + QStringLiteral("/Signup.exe")));
    }

    void discRouteNeverWritesThroughAPlantedLink()
    {
        // Another user of the computer may have put a link of that name into the shared
        // temporary folder.
        const QString victim = tmp(QStringLiteral("victim.txt"));
        writeFile(victim, "precious");
        const QString planted = TempFolder() + QStringLiteral("Signup.exe");
        // Clears a leftover first, because QFile::link() fails when the name is already taken.
        QFile::remove(planted);
        QVERIFY(QFile::link(victim, planted));
        auto d = dialog(&m_fakeBurner);
        generate(*d, pickCd());
        // Removing a link leaves its target alone, so the file read next is as the generator left
        // it.
        QFile::remove(planted);
        QCOMPARE(readFile(victim), QByteArray("precious"));
        QCOMPARE(m_prompter.texts(QStringLiteral("error")), QStringList());
        QCOMPARE(m_fakeBurner.burned.size(), 2);
        // Only the names are compared: the program may be staged under another path, but on the
        // disc it must keep its own name.
        QCOMPARE(QFileInfo(m_fakeBurner.burned[0]).fileName(), QStringLiteral("Signup.exe"));
        QCOMPARE(QFileInfo(m_fakeBurner.burned[1]).fileName(), QStringLiteral("Signup.html"));
        // The temporary program is gone once the recorder has taken it.
        QVERIFY(!QFileInfo::exists(m_fakeBurner.burned[0]));
    }

    void failedDiscWriteIsReported()
    {
        // The folders above the image do not exist, so the device is set and xorriso can start,
        // yet the write itself fails.
        XorrisoBurner burner(QStringLiteral("stdio:") + tmp(QStringLiteral("no/such/folder/x.iso")),
                             QStandardPaths::findExecutable(QStringLiteral("xorriso")));
        if (burner.BurnerDrive().isEmpty())
            QSKIP("xorriso is not installed");
        auto d = dialog(&burner);
        generate(*d, pickCd());
        const QStringList errors = m_prompter.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        // Heading, blank line, then the recorder's reason. Only the fixed beginning of the reason
        // is compared.
        QVERIFY(errors[0].startsWith(QStringLiteral("Ошибка при записи диска\n\nДиск не записан: ")));
        QVERIFY(m_prompter.texts(QStringLiteral("information")).isEmpty());
    }

    void moduleThatIsNoProgram_data()
    {
        QTest::addColumn<bool>("toDisc");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("folder") << false << QStringList{QStringLiteral("Произошла ошибка при создании программы")};
        // Nothing is left for the recorder after the failed write: both messages.
        QTest::newRow("disc") << true
                              << QStringList{QStringLiteral("Произошла ошибка при создании программы"),
                                             QStringLiteral("Ошибка при записи диска")};
    }
    void moduleThatIsNoProgram()
    {
        QFETCH(bool, toDisc);
        QFETCH(QStringList, errors);
        // Takes the place of the built-in program, and the configuration cannot be attached to it.
        writeFile(tmp(QStringLiteral("pupil.exe")), "not a program");
        auto d = dialog(&m_fakeBurner);
        QDir().mkpath(tmp(QStringLiteral("bad")));
        generate(*d, toDisc ? pickCd() : pickFolder(tmp(QStringLiteral("bad"))));
        QCOMPARE(m_prompter.texts(QStringLiteral("error")), errors);
        // The page is not written either once the program has failed. These two checks speak for
        // the folder row, the empty list of burned files for the disc row.
        QVERIFY(!QFileInfo::exists(tmp(QStringLiteral("bad/Signup.exe"))));
        QVERIFY(!QFileInfo::exists(tmp(QStringLiteral("bad/Signup.html"))));
        QVERIFY(m_fakeBurner.burned.isEmpty());
    }

    void unwritableTargetNamesTheFile()
    {
        auto d = dialog(&m_fakeBurner);
        // A folder where the program file should go: it cannot be created.
        QDir().mkpath(tmp(QStringLiteral("blocked/Signup.exe")));
        generate(*d, pickFolder(tmp(QStringLiteral("blocked"))));
        const QStringList errors = m_prompter.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("Signup.exe")), qPrintable(errors[0]));
    }

    // Goes in through the link of the main window rather than through generate(), so the window
    // makes the dialog itself. No recorder is set here.
    void mainWindowLinkGenerates()
    {
        m_services = std::make_unique<Services>(Services{m_prompter, m_launcher});
        m_services->removableDrives = &m_drives;
        QDir().mkpath(tmp(QStringLiteral("program")));
        QDir().mkpath(tmp(QStringLiteral("fromMain")));
        MainWindowContext context;
        context.programFolder = tmp(QStringLiteral("program"));
        context.endProgram = [] {};
        auto answer = answering(pickFolder(tmp(QStringLiteral("fromMain"))));
        // Holds a reference to the local answer and stays in the member after this test ends;
        // init() clears it before the next test could call it.
        m_dialogs.answer = [&](QDialog &dlg) {
            return qobject_cast<TfrmChoosePath *>(&dlg) ? answer(dlg) : int(QDialog::Rejected);
        };
        m_services->dialogs = &m_dialogs;
        TfrmSchoolMain main(*m_services, context);
        main.lbl_generateClick();
        QVERIFY(carriesCurrentConfig(tmp(QStringLiteral("fromMain/Signup.exe"))));
    }
};

QTEST_MAIN(TestGeneration)
#include "tst_generation.moc"
