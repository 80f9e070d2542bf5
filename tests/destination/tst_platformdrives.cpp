/*
 * Checks the lookup of mounted removable drives and the recorder that runs xorriso. Drives are
 * looked up in a made-up mount table and block-device tree, so no hardware is needed. The recorder
 * is tested through its static parsers on sample reports, and through real writes to image files
 * that are then extracted or listed. A write goes in a fixed order: AddFile, StartBurn, wait until
 * IsBurning() is false, and only then ask for the result.
 */
#include "destinationfixtures.h"
#include "platform/mountsremovabledrives.h"
#include "platform/xorrisoburner.h"

#include <QDate>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::test;

class TestPlatformDrives : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString tmp(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // A block-device tree: a disk folder with its "removable" flag and partition folders.
    void disk(const QString &name, bool removable, const QStringList &partitions = {})
    {
        // Only the disk folder gets the flag. A partition has none of its own, so for sdb1 the
        // reader has to find the disk that contains it.
        writeFile(tmp(QStringLiteral("sys/block/") + name + QStringLiteral("/removable")), removable ? "1\n" : "0\n");
        for (const QString &p : partitions)
            QDir().mkpath(tmp(QStringLiteral("sys/block/") + name + QLatin1Char('/') + p));
    }

private slots:
    // Of the eight lines three drives remain. sda1 is on a fixed disk, proc is no device, sr0 is
    // an optical drive and is left out in spite of its flag, and the mapper device is not in the
    // tree. sdc is mounted as a whole disk, without a partition, and still counts.
    void removableMountsOnly()
    {
        disk(QStringLiteral("sda"), false, {QStringLiteral("sda1")});
        disk(QStringLiteral("sdb"), true, {QStringLiteral("sdb1"), QStringLiteral("sdb2")});
        disk(QStringLiteral("sdc"), true);
        disk(QStringLiteral("sr0"), true);
        for (const char *m : {"usb one", "card", "zeta", "second"})
            QDir().mkpath(tmp(QStringLiteral("media/") + QString::fromUtf8(m)));
        const QString media = tmp(QStringLiteral("media/"));
        QByteArray mounts;
        mounts += "/dev/sda1 / ext4 rw,relatime 0 0\n";
        mounts += "proc /proc proc rw 0 0\n";
        mounts += "/dev/sdb2 " + media.toUtf8() + "zeta vfat rw 0 0\n";
        // The mount table writes a space in a path as a backslash and 040, since spaces separate
        // its fields.
        mounts += "/dev/sdb1 " + media.toUtf8() + "usb\\040one vfat rw 0 0\n";
        mounts += "/dev/sdc " + media.toUtf8() + "card exfat rw 0 0\n";
        mounts += "/dev/sdc " + media.toUtf8() + "card exfat rw 0 0\n"; // mounted twice: listed once
        mounts += "/dev/sr0 " + media.toUtf8() + "second iso9660 ro 0 0\n";
        mounts += "/dev/mapper/x " + media.toUtf8() + "second ext4 rw 0 0\n";
        writeFile(tmp(QStringLiteral("mounts")), mounts);

        const MountsRemovableDrives drives(tmp(QStringLiteral("mounts")), tmp(QStringLiteral("sys/block")));
        QStringList roots;
        for (const RemovableDrive &d : drives.list()) {
            // Cuts off the common prefix, leaving for example "card/". Roots end in a slash, which
            // chopped(1) takes off before looking for the path in the name.
            roots << d.root.mid(media.size());
            // The name shows where the drive is, with its label when it has one.
            QVERIFY2(d.name.contains(d.root.chopped(1)), qPrintable(d.name));
        }
        // The order is by path and not by the table, where zeta comes first.
        QCOMPARE(roots, (QStringList{QStringLiteral("card/"), QStringLiteral("usb one/"), QStringLiteral("zeta/")}));
    }

    void missingMountTableGivesNoDrives()
    {
        // An unreadable table is no error: the list is empty, and the dialog then offers no drive.
        QVERIFY(MountsRemovableDrives(tmp(QStringLiteral("none")), tmp(QStringLiteral("sys/block"))).list().isEmpty());
    }

    void mountFieldEscapes_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("space") << QByteArray("/media/a\\040b") << QStringLiteral("/media/a b");
        // The digits are octal: 040 is 32, a space, and 134 is 64 + 24 + 4 = 92, a backslash.
        QTest::newRow("backslash") << QByteArray("/m/x\\134y") << QStringLiteral("/m/x\\y");
        // Two digits do not make an escape, so the text stays as it is and nothing is read beyond
        // the end of the field.
        QTest::newRow("no escape at the end") << QByteArray("/m/x\\04") << QStringLiteral("/m/x\\04");
        // The path is taken as UTF-8, so two bytes become one letter here.
        QTest::newRow("utf-8 name") << QByteArray("/media/\xd0\xa4\xd0\x9b") << QStringLiteral("/media/ФЛ");
    }
    void mountFieldEscapes()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, decoded);
        QCOMPARE(MountsRemovableDrives::decodeMountField(field), decoded);
    }

    void firstDriveThatWrites()
    {
        QCOMPARE(XorrisoBurner::findWriter(QStringLiteral(LUMO_TEST_DATA "/destination/cdrom-info")), QStringLiteral("/dev/sr1"));
        // Without a table there is no writer, which is reported as an empty string.
        QCOMPARE(XorrisoBurner::findWriter(tmp(QStringLiteral("no-such-table"))), QString());
    }

    void progressOfTheReport_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("percent");
        // -1 means that no progress has been reported yet, which differs from 0 percent.
        QTest::newRow("none") << QByteArray("xorriso : NOTE : Loading ISO image tree\n") << -1;
        // The fifo and buffer percentages are not progress. The last "Writing" entry says 47.2%,
        // which gives 47, although 12.5%, 100% and 50% stand before it.
        QTest::newRow("last one wins") << QByteArray("Writing: 10s 12.5% fifo 100%  buf 50%\nWriting: 90s 47.2% fifo") << 47;
    }
    void progressOfTheReport()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, percent);
        QCOMPARE(XorrisoBurner::parseProgress(text), percent);
    }

    void recorderThatCannotWrite_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no drive") << QString() << QStringLiteral("/usr/bin/xorriso")
                                  << QStringLiteral("Не найден привод, способный записывать компакт-диски.");
        QTest::newRow("no xorriso") << QStringLiteral("/dev/sr0") << QString()
                                    << QStringLiteral("Не найдена программа записи дисков xorriso. Установите пакет xorriso.");
    }
    void recorderThatCannotWrite()
    {
        QFETCH(QString, device);
        QFETCH(QString, program);
        QFETCH(QString, reason);
        XorrisoBurner burner(device, program);
        QVERIFY(burner.BurnerDrive().isEmpty());
        QCOMPARE(burner.unavailableReason(), reason);
        writeFile(tmp(QStringLiteral("f.txt")), "x");
        // Files can be listed even when nothing can be written; the refusal comes from
        // StartBurn(), with the same text as unavailableReason().
        QVERIFY(burner.AddFile(tmp(QStringLiteral("f.txt"))));
        QVERIFY(!burner.StartBurn());
        QCOMPARE(burner.lastError(), reason);
        // The refused start empties the list as well, so these files do not slip into a later
        // write.
        QCOMPARE(burner.fileCount(), 0);
    }

    void imageWrittenInTheBackground()
    {
        const QString iso = tmp(QStringLiteral("disc.iso"));
        qputenv("LUMO_CD_DEVICE", ("stdio:" + iso).toUtf8());
        XorrisoBurner burner;
        qunsetenv("LUMO_CD_DEVICE");
        if (burner.BurnerDrive().isEmpty())
            QSKIP("xorriso is not installed");
        QCOMPARE(burner.BurnerDrive(), QStringLiteral("stdio:") + iso);

        writeFile(tmp(QStringLiteral("src/a.txt")), "first");
        writeFile(tmp(QStringLiteral("src/b.txt")), "second");
        writeFile(tmp(QStringLiteral("other/a.txt")), "same name");
        // A folder and a missing file are refused at once and do not count: of the five calls
        // three are accepted.
        QVERIFY(!burner.AddFile(tmp(QStringLiteral("src/"))));
        QVERIFY(!burner.AddFile(tmp(QStringLiteral("missing.txt"))));
        QVERIFY(burner.AddFile(tmp(QStringLiteral("src/a.txt"))));
        // A second file named a.txt is accepted and counted, but on the image the first one wins,
        // so 3 listed files give 2 written ones.
        QVERIFY(burner.AddFile(tmp(QStringLiteral("other/a.txt"))));
        // The second argument is the path on the disc. The leading "../" is dropped, so the file
        // stays inside the image as deep/b.txt.
        QVERIFY(burner.AddFile(tmp(QStringLiteral("src/b.txt")), QStringLiteral("../deep/b.txt")));
        QCOMPARE(burner.fileCount(), 3);
        // Returns while xorriso is still to do its work, and takes the files off the list at once.
        QVERIFY(burner.StartBurn());
        QCOMPARE(burner.fileCount(), 0);
        // The sources may go at once: the recorder has its own copies.
        QFile::remove(tmp(QStringLiteral("src/a.txt")));
        QVERIFY(!burner.StartBurn()); // one write at a time, and nothing listed
        // The macro keeps the event loop running while it waits, so the recorder can learn that
        // its process has ended. The result is asked for only after that.
        QTRY_VERIFY_WITH_TIMEOUT(!burner.IsBurning(), 60000);
        QVERIFY2(burner.lastBurnSucceeded(), qPrintable(burner.lastError()));

        const QString out = tmp(QStringLiteral("extracted"));
        QVERIFY(extractImage(iso, out));
        QCOMPARE(treeOf(out), (QStringList{QStringLiteral("a.txt"), QStringLiteral("deep/b.txt")}));
        QCOMPARE(readFile(out + QStringLiteral("/a.txt")), QByteArray("first"));
    }

    void failedWriteIsReported()
    {
        XorrisoBurner burner(QStringLiteral("stdio:") + tmp(QStringLiteral("no/such/folder/disc.iso")),
                             QStandardPaths::findExecutable(QStringLiteral("xorriso")));
        if (!burner.unavailableReason().isEmpty())
            QSKIP("xorriso is not installed");
        writeFile(tmp(QStringLiteral("f.txt")), "x");
        QVERIFY(burner.AddFile(tmp(QStringLiteral("f.txt"))));
        // The start succeeds although the target folder is missing: that comes to light only when
        // xorriso has run, so a true result here does not mean a written disc.
        QVERIFY(burner.StartBurn());
        QTRY_VERIFY_WITH_TIMEOUT(!burner.IsBurning(), 60000);
        QVERIFY(!burner.lastBurnSucceeded());
        QCOMPARE(burner.lastError(), QStringLiteral("Диск не записан: привод не найден."));
        // The message for the user is in Russian; the details keep the words of xorriso itself.
        QVERIFY(burner.lastErrorDetails().contains(QStringLiteral("Cannot acquire drive")));
    }

    void failureInRussian_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QString>("message");
        QTest::newRow("no disc") << QByteArray("xorriso : NOTE : x\nlibburn : SORRY : No media present in drive\n")
                                 << QStringLiteral("Диск не записан: в приводе нет чистого или дописываемого диска.");
        // Two different reports share one message: with no disc and with a closed one alike, there
        // is nothing that can be written to.
        QTest::newRow("closed") << QByteArray("xorriso : FAILURE : Closed media with data detected\n")
                                << QStringLiteral("Диск не записан: в приводе нет чистого или дописываемого диска.");
        QTest::newRow("full") << QByteArray("libburn : SORRY : Image size 400000s exceeds free space on media 3000s\n")
                              << QStringLiteral("Диск не записан: на диске не хватает места для этих файлов.");
        QTest::newRow("busy") << QByteArray("libburn : SORRY : Cannot open busy device '/dev/sr0'\n")
                              << QStringLiteral("Диск не записан: привод занят другой программой или недоступен.");
        // A note that merely mentions a word is no cause.
        QTest::newRow("other") << QByteArray("xorriso : NOTE : no media yet\nxorriso : FAILURE : Write error\n")
                               << QStringLiteral("Диск не записан: программа записи сообщила об ошибке.");
    }
    void failureInRussian()
    {
        QFETCH(QByteArray, report);
        QFETCH(QString, message);
        QCOMPARE(XorrisoBurner::failureMessage(report), message);
        // The details leave out the NOTE lines, which the "no disc" and "other" reports contain.
        QVERIFY(!XorrisoBurner::failureDetails(report).contains(QStringLiteral("NOTE")));
    }

    // Each write shows only its own files, readable by all, its programs runnable.
    void laterSessionShowsOnlyItsOwnFiles()
    {
        const QString xorriso = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
        if (xorriso.isEmpty())
            QSKIP("xorriso is not installed");
        const QString iso = tmp(QStringLiteral("multi.iso"));
        XorrisoBurner burner(QStringLiteral("stdio:") + iso, xorriso);
        // The image file does not exist yet, which counts as no sessions and not as an error.
        QCOMPARE(burner.sessionCount(), 0);
        writeFile(tmp(QStringLiteral("one/old.txt")), "old");
        // The literal is split because a hex escape takes every hex digit that follows: in one
        // piece, the E of ELF would become part of the escape. The content begins as a Linux
        // program does, and such files are listed as runnable below.
        writeFile(tmp(QStringLiteral("one/Signup.exe")), "\x7f" "ELF");
        writeFile(tmp(QStringLiteral("two/new.txt")), "new");
        writeFile(tmp(QStringLiteral("two/Viewer.exe")), "\x7f" "ELF");
        // Only the owner may read the source. The listing below still expects -rw-r--r--, so the
        // rights on the disc are not copied from the file.
        QFile::setPermissions(tmp(QStringLiteral("two/new.txt")), QFile::ReadOwner | QFile::WriteOwner);
        // Two writes to the same image with the same recorder. Each must end before the next
        // begins, as a start during a write is refused.
        for (const QStringList &write : {QStringList{QStringLiteral("one/old.txt"), QStringLiteral("one/Signup.exe")},
                                         QStringList{QStringLiteral("two/new.txt"), QStringLiteral("two/Viewer.exe")}}) {
            for (const QString &f : write)
                QVERIFY(burner.AddFile(tmp(f), QStringLiteral("sub/") + QFileInfo(f).fileName()));
            QVERIFY(burner.StartBurn());
            QTRY_VERIFY_WITH_TIMEOUT(!burner.IsBurning(), 60000);
            QVERIFY2(burner.lastBurnSucceeded(), qPrintable(burner.lastError()));
        }
        QCOMPARE(burner.sessionCount(), 2);

        QProcess list;
        // Opening the image this way loads its newest session, so the listing shows what a reader
        // of the disc would see. -pvd_info adds the volume name, checked at the end.
        list.start(xorriso, {QStringLiteral("-indev"), iso, QStringLiteral("-pvd_info"), QStringLiteral("-find"),
                             QStringLiteral("/"), QStringLiteral("-exec"), QStringLiteral("lsdl")});
        QVERIFY(list.waitForFinished(60000));
        const QString out = QString::fromUtf8(list.readAllStandardOutput());
        QStringList entries;
        // Listed files have their path in apostrophes, but so do the lines about the drive, which
        // are skipped. Each entry is put together from the rights, the quoted path and the owner
        // and group numbers. simplified() joins runs of spaces first, so that fields 2 and 3 are
        // the right ones.
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.contains(QLatin1Char('\'')) && !line.startsWith(QLatin1String("Drive")))
                entries << line.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + line.section(QLatin1Char('\''), 1, 1)
                               + QLatin1Char(' ') + line.simplified().section(QLatin1Char(' '), 2, 3);
        // old.txt and Signup.exe of the first write are gone from view though their session is
        // still counted. Owner and group are 0 for each entry, whoever ran the test.
        QCOMPARE(entries, (QStringList{QStringLiteral("drwxr-xr-x / 0 0"), QStringLiteral("drwxr-xr-x /sub 0 0"),
                                       QStringLiteral("-rwxr-xr-x /sub/Viewer.exe 0 0"),
                                       QStringLiteral("-rw-r--r-- /sub/new.txt 0 0")}));
        // The volume name carries the day of writing; contains() allows for more text after the
        // date.
        QVERIFY(out.contains(QStringLiteral("Volume Id    : LUMO_") + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))));
    }
};

// No window is opened here, so the tests run without a display. The event loop it provides is
// still needed for the background writes.
QTEST_GUILESS_MAIN(TestPlatformDrives)
#include "tst_platformdrives.moc"
