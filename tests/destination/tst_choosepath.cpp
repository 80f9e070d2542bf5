/*
 * Drives the destination dialog through its widgets and checks the choice and path that come out,
 * then checks the function that passes files to a disc recorder. A test first sets up the fakes
 * (prompter, drive list, recorder), builds a dialog over them with dialog(), and then either shows
 * it or runs it through answering() with a scripted pick. What the user was told is read back from
 * the prompter's call list. The fakes are members shared by the tests, so init() puts them back to
 * a known state before each one.
 */
#include "destination/tfrmchoosepath.h"
#include "destination/writetocd.h"
#include "destinationfixtures.h"
#include "fakes.h"
#include "platform/services.h"

#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace lumo;
using namespace lumo::test;

class TestChoosePath : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;
    FakeRemovableDrives m_drives;
    FakeCdBurner m_burner;
    // One set per dialog made: a dialog keeps a reference to its set while it lives.
    std::vector<std::unique_ptr<Services>> m_services;

    // Joins with a plain slash and cleans nothing, so a slash at the end of the name survives. The
    // tests rely on that when they compare with DestinationPath(), which ends folder paths with a
    // separator.
    QString tmp(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // The set sits on the heap, so its address stays the same when the vector grows and earlier
    // dialogs keep a valid reference. The optional services are filled in before the dialog is
    // built on them. Passing false leaves the recorder null, which is a different case from a
    // recorder that reports no drive.
    std::unique_ptr<TfrmChoosePath> dialog(bool withBurner = true)
    {
        m_services.push_back(std::make_unique<Services>(Services{m_prompter, m_launcher}));
        Services &services = *m_services.back();
        services.removableDrives = &m_drives;
        services.cdBurner = withBurner ? &m_burner : nullptr;
        return std::make_unique<TfrmChoosePath>(services);
    }

private slots:
    // Qt Test runs this before each test and each data row. The temporary folder is not renewed,
    // so what one test leaves there is seen by the next; a test that needs a folder absent uses a
    // name of its own or removes it first.
    void init()
    {
        m_prompter.calls.clear();
        m_prompter.folders.clear();
        m_drives.drives.clear();
        // Assigned in place, so the address that dialog() hands out does not change.
        m_burner = FakeCdBurner();
    }

    void nothingButAFolderWithoutDrives()
    {
        // The recorder service is still present but names no drive; that alone must disable the
        // disc option.
        m_burner.drive.clear();
        auto d = dialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("Сохранить данные"));
        d->show();
        QVERIFY(!child<QRadioButton>(d.get(), "rb_rdrive")->isEnabled());
        QVERIFY(!child<QComboBox>(d.get(), "cb_rdrive")->isEnabled());
        QVERIFY(!child<QRadioButton>(d.get(), "rb_Burn")->isEnabled());
        QCOMPARE(child<QRadioButton>(d.get(), "rb_Burn")->text(), QStringLiteral("Компакт диск"));
        QVERIFY(child<QRadioButton>(d.get(), "rb_path")->isChecked());
        QVERIFY(child<QPushButton>(d.get(), "btn_browse")->isEnabled());

        // An empty folder field: the message, then the folder browser; the dialog stays.
        m_prompter.folders.enqueue(QString()); // the browser is cancelled
        child<QPushButton>(d.get(), "btn_ok")->click();
        QCOMPARE(m_prompter.calls.size(), 2);
        QCOMPARE(m_prompter.calls[0].kind, QStringLiteral("information"));
        QCOMPARE(m_prompter.calls[0].text, QStringLiteral("Выберите папку"));
        QCOMPARE(m_prompter.calls[1].kind, QStringLiteral("chooseFolder"));
        QCOMPARE(m_prompter.calls[1].text, QStringLiteral("Выберите папку"));
        QVERIFY(d->isVisible());
        QVERIFY(child<QLineEdit>(d.get(), "edt_path")->text().isEmpty());

        // The browser picks a folder; the next OK takes it.
        m_prompter.folders.enqueue(m_dir.path());
        // Browsing only fills the field and leaves the dialog open; OK then accepts it. The path
        // picked has no separator at its end, and the destination gains one.
        child<QPushButton>(d.get(), "btn_browse")->click();
        child<QPushButton>(d.get(), "btn_ok")->click();
        // The dialog was shown rather than executed, so there is no return value and the outcome
        // is read from result().
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->choice(), DestinationChoice::OtherFolder);
        QCOMPARE(d->DestinationPath(), m_dir.path() + QLatin1Char('/'));
    }

    void discWithSessionsIsAnnounced_data()
    {
        QTest::addColumn<int>("sessions");
        QTest::newRow("blank") << 0;
        QTest::newRow("written twice") << 2;
    }
    void discWithSessionsIsAnnounced()
    {
        QFETCH(int, sessions);
        m_burner.sessions = sessions;
        auto d = dialog();
        d->show();
        QLabel *note = child<QLabel>(d.get(), "lbl_sessions");
        // isVisible() is true only when the window itself is shown, hence the show() above. The
        // blank disc expects false (0 > 0), the one written twice expects true.
        QCOMPARE(note->isVisible(), sessions > 0);
        if (sessions > 0) {
            // The number in the text is fixed to the row with 2 sessions; another row with
            // sessions would need its own text here.
            QVERIFY(note->text().contains(QStringLiteral("уже есть записанные сеансы (2)")));
            // The window grows to hold the note whole.
            QVERIFY(d->height() >= d->layout()->sizeHint().height());
        }
    }

    // Both columns are relative to the temporary folder; the test passes each through tmp().
    void folderFieldGivesDestination_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("separator appended") << QStringLiteral("out") << QStringLiteral("out/");
        QTest::newRow("separator kept") << QStringLiteral("kept/") << QStringLiteral("kept/");
        QTest::newRow("missing folder created") << QStringLiteral("gone") << QStringLiteral("gone/");
    }
    void folderFieldGivesDestination()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // mkpath(".") creates the folder the QDir stands for and succeeds if it is already there.
        // The three lines give every row the same start: two folders present, one absent.
        QDir(tmp(QStringLiteral("out"))).mkpath(QStringLiteral("."));
        QDir(tmp(QStringLiteral("kept"))).mkpath(QStringLiteral("."));
        QDir(tmp(QStringLiteral("gone"))).removeRecursively();
        auto d = dialog();
        QCOMPARE(answering(pickFolder(tmp(field)))(*d), int(QDialog::Accepted));
        QCOMPARE(d->DestinationPath(), tmp(expected));
        // In the "gone" row this shows that the dialog itself made the folder, as it was removed
        // just before.
        QVERIFY(QFileInfo(tmp(expected)).isDir());
        QVERIFY(m_prompter.calls.isEmpty());
    }

    // Neither "a" nor "a/b" exists. The dialog accepts the path but creates nothing, since more
    // than the last level is missing. So Accepted does not promise that the destination folder
    // exists.
    void folderDeeperThanOneLevelIsNotCreated()
    {
        auto d = dialog();
        QCOMPARE(answering(pickFolder(tmp(QStringLiteral("a/b"))))(*d), int(QDialog::Accepted));
        QVERIFY(!QFileInfo::exists(tmp(QStringLiteral("a"))));
    }

    void drivesListedAndFirstPreselectedAtEachShowing()
    {
        // The drive roots must be real folders, because a drive whose root is gone is refused on
        // OK.
        QDir(tmp(QStringLiteral("E"))).mkpath(QStringLiteral("."));
        QDir(tmp(QStringLiteral("G"))).mkpath(QStringLiteral("."));
        m_drives.drives = {{tmp(QStringLiteral("E/")), QStringLiteral("FLASH (E)")},
                           {tmp(QStringLiteral("G/")), QStringLiteral("CARD (G)")}};
        auto d = dialog();
        QCOMPARE(answering(pickDrive(1))(*d), int(QDialog::Accepted));
        QCOMPARE(d->choice(), DestinationChoice::RemovableDrive);
        QCOMPARE(d->DestinationPath(), tmp(QStringLiteral("G/")));

        // The first run left the second drive selected. Showing the dialog again must rebuild the
        // list, not add to it (2 entries, not 4), and put the selection back on entry 0.
        d->show();
        auto *cb = child<QComboBox>(d.get(), "cb_rdrive");
        QCOMPARE(cb->count(), 2);
        QCOMPARE(cb->itemText(0), QStringLiteral("FLASH (E)"));
        QCOMPARE(cb->itemText(1), QStringLiteral("CARD (G)"));
        QCOMPARE(cb->currentIndex(), 0);
        QVERIFY(child<QRadioButton>(d.get(), "rb_rdrive")->isChecked());
        QVERIFY(cb->isEnabled());
        QVERIFY(!child<QPushButton>(d.get(), "btn_browse")->isEnabled());
        d->reject();
    }

    void vanishedDriveFallsBackToFolder()
    {
        QDir(tmp(QStringLiteral("E"))).mkpath(QStringLiteral("."));
        m_drives.drives = {{tmp(QStringLiteral("E/")), QStringLiteral("E")}};
        auto d = dialog();
        QCOMPARE(answering(pickDrive(0))(*d), int(QDialog::Accepted));
        // The drive was the accepted choice of the last run. The list is read again at the next
        // showing, and an option that has become disabled must not stay checked.
        m_drives.drives.clear();
        d->show();
        QVERIFY(child<QRadioButton>(d.get(), "rb_path")->isChecked());
        QVERIFY(!child<QRadioButton>(d.get(), "rb_rdrive")->isEnabled());
        d->reject();
    }

    void driveTakenOutAfterListingIsNotWrittenTo()
    {
        // This root is never created, so it stands for a drive removed between the listing and OK.
        m_drives.drives = {{tmp(QStringLiteral("pulled/")), QStringLiteral("USB")}};
        auto d = dialog();
        answering(pickDrive(0))(*d);
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(m_prompter.texts(QStringLiteral("information")),
                 QStringList{QStringLiteral("Съемный диск не найден. Выберите путь еще раз.")});
        // Unlike a missing folder typed into the field, a missing drive root is not created;
        // otherwise the files would land on the local disk under the old mount point.
        QVERIFY(!QFileInfo::exists(tmp(QStringLiteral("pulled"))));
    }

    void discChoiceNamesTheRecorder()
    {
        auto d = dialog();
        QCOMPARE(answering(pickCd())(*d), int(QDialog::Accepted));
        QCOMPARE(child<QRadioButton>(d.get(), "rb_Burn")->text(), QStringLiteral("Компакт диск [ Пишущий привод ]"));
        QCOMPARE(d->choice(), DestinationChoice::Cd);
        // For a disc the destination is the recorder's device with no separator added, so file
        // names cannot be appended to it as they can for the other two choices.
        QCOMPARE(d->DestinationPath(), QStringLiteral("/dev/sr0"));

        // The second dialog gets its own set with a null recorder, while the first one is still
        // alive on its own set.
        auto without = dialog(false);
        without->show();
        QVERIFY(!child<QRadioButton>(without.get(), "rb_Burn")->isEnabled());
        without->reject();
    }

    void cancelChangesNothing()
    {
        auto d = dialog();
        // An accepted run first, so that there is an earlier destination for the cancelled run to
        // leave alone.
        answering(pickFolder(m_dir.path()))(*d);
        const QString before = d->DestinationPath();
        // The field is changed and then cancelled. The text becomes the destination, and a missing
        // folder is created, only on OK, so neither may happen here.
        QCOMPARE(answering([this](TfrmChoosePath &dlg) {
                     child<QLineEdit>(&dlg, "edt_path")->setText(tmp(QStringLiteral("other")));
                     child<QPushButton>(&dlg, "btn_cancel")->click();
                 })(*d),
                 int(QDialog::Rejected));
        QCOMPARE(d->DestinationPath(), before);
        QVERIFY(!QFileInfo::exists(tmp(QStringLiteral("other"))));
    }

    void writeToCdHandsOverFilesOnly()
    {
        writeFile(tmp(QStringLiteral("one.txt")), "1");
        QString reason;
        // The second entry ends in a slash and is a folder. It is left out without failing the
        // call, so the recorder gets one file of the two entries.
        QVERIFY(WriteToCD(&m_burner, QStringList{tmp(QStringLiteral("one.txt")), m_dir.path() + QLatin1Char('/')}, &reason));
        QCOMPARE(m_burner.burned, QStringList{tmp(QStringLiteral("one.txt"))});
        // A folder alone gives the recorder nothing: writing is not started.
        QVERIFY(!WriteToCD(&m_burner, QStringList{m_dir.path() + QLatin1Char('/')}, &reason));
        QVERIFY(!WriteToCD(nullptr, QStringList{tmp(QStringLiteral("one.txt"))}, &reason));
        // Makes the fake refuse to start. The reason it gives must come back through the last
        // argument, in place of whatever the calls above left there.
        m_burner.startResult = false;
        QVERIFY(!WriteToCD(&m_burner, QStringList{tmp(QStringLiteral("one.txt"))}, &reason));
        // The reason follows the heading after a blank line; with an empty reason the heading
        // stands alone, with no blank lines trailing.
        QCOMPARE(cdFailureMessage(reason), QStringLiteral("Ошибка при записи диска\n\nотказ привода"));
        QCOMPARE(cdFailureMessage(QString()), QStringLiteral("Ошибка при записи диска"));
    }

    void nothingClipped()
    {
        QDir(tmp(QStringLiteral("E"))).mkpath(QStringLiteral("."));
        // Long drive and recorder names, so that the widgets showing them are put under strain.
        m_drives.drives = {{tmp(QStringLiteral("E/")), QStringLiteral("KINGSTON DATATRAVELER (/media/user/KINGSTON)")}};
        m_burner.name = QStringLiteral("HL-DT-ST DVDRAM GH24NSD1 (/dev/sr0)");
        auto d = dialog();
        d->show();
        for (QWidget *w : d->findChildren<QWidget *>()) {
            // Hidden widgets have no meaningful size, and combo boxes and line edits can show part
            // of a long text without being laid out wrongly. For a plain QWidget the hint is -1,
            // so the check passes by itself.
            if (!w->isVisible() || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w))
                continue;
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
        }
        QVERIFY(d->width() >= 346 && d->height() >= 245);
        // With LUMO_GRAB set to a file name, a picture of the dialog is saved there, its format
        // chosen by the extension. The result of save() is not checked, so a bad path does not
        // fail the test.
        if (!qEnvironmentVariableIsEmpty("LUMO_GRAB"))
            d->grab().save(qEnvironmentVariable("LUMO_GRAB"));
        d->reject();
    }
};

QTEST_MAIN(TestChoosePath)
#include "tst_choosepath.moc"
