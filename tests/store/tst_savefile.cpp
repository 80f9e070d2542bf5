/*
 * Checks that a save either replaces its file completely or leaves the old bytes, for five kinds
 * of target in one small base on disk. Base builds the files and runs the save of each kind by
 * name, so the same test bodies serve every kind through data rows. Most tests take a snapshot or
 * a reference copy, disturb the save (full disk, read-only target, kill signal), collect the error
 * as text, undo the disturbance and only then compare. A further test puts a pipe or device in a
 * file's place and expects the readers to refuse it.
 */
#include "config/config.h"
#include "fulldisk.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/nominations.h"
#include "store/savefile.h"
#include "store/schoolfile.h"
#include "store/tagged.h"
#include "store/templatesfile.h"
#include "store/workwriter.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumo;
using lumo::test::FullDisk;
using lumo::test::readFile;
using lumo::test::snapshot;
using lumo::test::writeFile;

namespace {


// The message of the IoError f throws, or a note that it threw none.
template <class F>
QString ioErrorOf(F f)
{
    // An exception of another type is not caught here and passes on to the caller. The message is
    // returned as text, so a test can first undo its disturbance and assert afterwards.
    try {
        f();
    } catch (const IoError &e) {
        return e.message();
    }
    return QStringLiteral("(no IoError)");
}

// Only the caption line depends on the argument, so two versions of the file differ in that line
// alone and the caption's length sets the file's size.
std::array<QByteArray, kSchoolLineCount> schoolData(const QByteArray &caption)
{
    std::array<QByteArray, kSchoolLineCount> data;
    for (int i = 0; i < kSchoolLineCount; ++i)
        data[size_t(i)] = "line " + QByteArray::number(i);
    data[SchoolCaptionLine] = caption;
    return data;
}

// A text line of 98 bytes and a two-byte break make 100, so size 1000 gives 10 text lines. A size
// below 100 gives no text line, and then only the theme tells two fills apart.
WorkRecord workRecord(char fill, int size)
{
    WorkRecord w;
    w.group = 1;
    w.section = "1.1";
    w.theme = QByteArray(64, fill);
    Lines text;
    for (int i = 0; i < size / 100; ++i)
        text.append(QByteArray(98, fill));
    w.texts.insert("annotation", text);
    return w;
}

// One base with every file the suite rewrites, and the save of each, by name. Each save
// writes version 0 or 1 of its file, of about size bytes.
struct Base
{
    QString dir;
    QString work() const { return dir + QStringLiteral("/1/LumoDataFile(1).ldx"); }
    // A kind that is not listed falls through to the copy's path, so a misspelt kind name gives no
    // error here.
    QString target(const QString &kind) const
    {
        if (kind == QLatin1String("info.ldx"))
            return dir + QStringLiteral("/info.ldx");
        if (kind == QLatin1String("comments.ldx"))
            return dir + QStringLiteral("/comments.ldx");
        if (kind == QLatin1String("templates.ldx"))
            return dir + QStringLiteral("/templates.ldx");
        if (kind == QLatin1String("work file"))
            return work();
        return dir + QStringLiteral("/1/LumoDataFile(2).ldx"); // "filed copy"
    }

    // Writes every target except the filed copy, which therefore starts out absent. Template A
    // takes size bytes, and the work file starts at a fixed size.
    void create(int size)
    {
        QDir().mkpath(dir + QStringLiteral("/1"));
        writeSchoolFile(target(QStringLiteral("info.ldx")), schoolData("old"));
        writeWorkFile(work(), workRecord('w', 1000));
        QByteArray comments;
        // Each line is 32 digits plus 8 bytes of value and break, 40 in all, so size 2000 gives 50
        // lines. The padded counter keeps the keys distinct.
        for (int i = 0; i < size / 40; ++i)
            comments += QByteArray::number(i).rightJustified(32, '0') + "=1;1;0\r\n";
        writeFile(target(QStringLiteral("comments.ldx")), comments);
        TemplatesFile templates(target(QStringLiteral("templates.ldx")));
        templates.add("A", QByteArray(size, 'a'));
        templates.add("B", "b");
    }

    // The size counts only for info.ldx, templates.ldx and the work file. For comments.ldx one
    // nomination is written and the bulk comes from create(); the filed copy is as long as its
    // source. CopyWorkFile reports failure by returning false, which is turned into the IoError
    // that the tests expect from every kind.
    void save(const QString &kind, int version, int size) const
    {
        const char fill = version ? 'y' : 'x';
        if (kind == QLatin1String("info.ldx")) {
            writeSchoolFile(target(kind), schoolData(QByteArray(size, fill)));
        } else if (kind == QLatin1String("comments.ldx")) {
            WriteNomination(dir, work(), version ? "2;7,5;1" : "3;1;0");
        } else if (kind == QLatin1String("templates.ldx")) {
            TemplatesFile templates(target(kind));
            // The object is new in each call, so the entries on disk are loaded before one of them
            // is saved.
            templates.load();
            templates.save(0, QByteArray(size, fill));
        } else if (kind == QLatin1String("work file")) {
            // The copy in the branch below takes the work file for version 1 and info.ldx for
            // version 0. Two sources with different content are needed, or the two versions could
            // not be told apart.
            writeWorkFile(work(), workRecord(fill, size));
        } else if (!CopyWorkFile(version ? work() : target(QStringLiteral("info.ldx")), target(kind))) {
            throw IoError::cannotWrite(target(kind));
        }
    }
};

// The kind string is both the row name and the value that Base::target() and Base::save() compare,
// so a kind added here needs its branch in both.
void addKinds()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"info.ldx", "comments.ldx", "templates.ldx", "work file", "filed copy"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows from the slot of the same name with
// _data at the end.
class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskFailsAndChangesNothing_data() { addKinds(); }
    void fullDiskFailsAndChangesNothing()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        // Declared after tmp and so destroyed before it, because the disk's path lies inside that
        // folder.
        FullDisk disk(tmp.filePath(QStringLiteral("disk")));
        Base base{tmp.filePath(QStringLiteral("disk/base"))};
        base.create(2000);
        const QMap<QString, QByteArray> before = snapshot(base.dir);
        disk.fill();
        // The error is only stored here. QCOMPARE returns from the test on failure, so the disk is
        // released first and the checks follow.
        const QString error = ioErrorOf([&] { base.save(kind, 1, 100000); });
        disk.release();
        QCOMPARE(error, IoError::cannotWrite(base.target(kind)).message());
        // Not one file changed, none added (no temporary file, no empty target).
        QCOMPARE(snapshot(base.dir), before);
        // With room again the same save works.
        base.save(kind, 1, 100000);
        // Shows that the save does change something, without which the unchanged snapshot above
        // would prove nothing.
        QVERIFY(snapshot(base.dir) != before);
    }

    void readOnlyTargetIsRefused_data() { addKinds(); }
    void readOnlyTargetIsRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        Base base{tmp.filePath(QStringLiteral("base"))};
        base.create(100);
        const QString target = base.target(kind);
        // True for the filed copy only, which create() does not write. Without a file there would
        // be no permissions to take away.
        if (!QFileInfo::exists(target))
            writeFile(target, "old");
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QMap<QString, QByteArray> before = snapshot(base.dir);
        const QString error = ioErrorOf([&] { base.save(kind, 1, 100); });
        // Write permission comes back before the checks, since a failing check leaves the function
        // at once.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(error, IoError::cannotWrite(target).message());
        QCOMPARE(snapshot(base.dir), before);
    }

    // The failed write is swallowed on purpose, so the expected error has to come from commit()
    // itself: a SaveFile must remember that a write failed and must not put a part of the data in
    // place of the old file.
    void commitAfterAFailedWriteFails()
    {
        QTemporaryDir tmp;
        const QString target = tmp.filePath(QStringLiteral("x.ldx"));
        writeFile(target, "old");
        FullDisk disk(tmp.filePath(QStringLiteral("disk")));
        const QString full = tmp.filePath(QStringLiteral("disk/x.ldx"));
        writeFile(full, "old");
        disk.fill();
        const QString error = ioErrorOf([&] {
            SaveFile out(full);
            try {
                out.write(QByteArray(100000, 'n'));
            } catch (const IoError &) {
            }
            out.commit();
        });
        disk.release();
        QCOMPARE(error, IoError::cannotWrite(full).message());
        QCOMPARE(readFile(full), QByteArray("old"));
        // A save that is never committed leaves the old file too.
        {
            // The object is destroyed at the end of this block without commit(), which has to
            // discard what was written.
            SaveFile out(target);
            out.write("new");
        }
        QCOMPARE(readFile(target), QByteArray("old"));
        // Lists plain files only, so the disk folder does not count and a leftover temporary file
        // would show up as a second name.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"x.ldx"});
    }

    // A pipe, socket or device where a file is expected is an unreadable file at once: a
    // reader that waited for a writer would hang here until the test times out.
    void specialFileIsUnreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("special"); // "fifo" or "device"
        for (const char *kind : {"info.ldx", "comments.ldx", "templates.ldx", "work file", "config.txt"})
            QTest::newRow(qPrintable(QStringLiteral("%1, fifo").arg(QLatin1String(kind)))) << QString::fromLatin1(kind) << "fifo";
        QTest::newRow("work file, device") << "work file" << "device";
        QTest::newRow("comments.ldx, device") << "comments.ldx" << "device";
    }
    void specialFileIsUnreadable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, special);
        QTemporaryDir tmp;
        Base base{tmp.filePath(QStringLiteral("base"))};
        base.create(100);
        const QString path = kind == QLatin1String("config.txt") ? tmp.filePath(kConfigFileName) : base.target(kind);
        // create() has already put a regular file here, and mkfifo fails on a path that exists.
        QFile::remove(path);
        if (special == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));

        // Messages are collected and checked at the end. A call that throws nothing adds "(no
        // IoError)", which fails that check as well.
        QStringList errors;
        auto expect = [&](auto f) { errors << ioErrorOf(f); };
        if (kind == QLatin1String("info.ldx")) {
            expect([&] { readSchoolData(path); });
        } else if (kind == QLatin1String("comments.ldx")) {
            expect([&] { WriteNomination(base.dir, base.work(), "1;1;0"); });
        } else if (kind == QLatin1String("templates.ldx")) {
            expect([&] { TemplatesFile(path).load(); });
        } else if (kind == QLatin1String("work file")) {
            expect([&] { FindTag(path, kWholeText, "w"); });
            expect([&] { ContentKey(path); });
            QVERIFY(!readWorkHeadline(path)); // none, as for a file that is not there
            QVERIFY(!CopyWorkFile(path, base.target(QStringLiteral("filed copy"))));
        } else {
            // currentConfigBytes() takes no path, so the test moves to the folder with the pipe
            // and moves back before any check can return.
            const QString old = QDir::currentPath();
            QDir::setCurrent(tmp.path());
            expect([&] { currentConfigBytes(); });
            QDir::setCurrent(old);
        }
        for (const QString &e : errors)
            QVERIFY2(e.startsWith(QStringLiteral("Не удаётся открыть файл")), qPrintable(e));
    }

    // A save killed at any moment leaves its file old or new, whole, and nothing that a
    // reader takes for data.
    void killedSaveLeavesOldOrNew_data() { addKinds(); }
    // The child alternates between both versions, so a save has to give the same bytes whichever
    // version it replaces. The reference copies are taken with version 0 last, and the child
    // starts with version 1, so its very first save already changes the file.
    void killedSaveLeavesOldOrNew()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        Base base{tmp.filePath(QStringLiteral("base"))};
        base.create(200000);
        const int size = 400000;
        const QString target = base.target(kind);
        base.save(kind, 1, size);
        const QByteArray one = readFile(target);
        base.save(kind, 0, size);
        const QByteArray zero = readFile(target);
        QVERIFY(zero != one);

        // A fixed seed repeats the same series of delays, from 0 to 29999 microseconds, in every
        // run.
        QRandomGenerator random(20261221);
        for (int round = 0; round < 100; ++round) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            // The child must never return into the test code. A save that throws ends in _exit,
            // which skips destructors and exit handlers, so the child cannot remove the temporary
            // folder that the parent still uses.
            if (child == 0) {
                try {
                    for (int i = 1;; ++i)
                        base.save(kind, i % 2, size);
                } catch (...) {
                }
                ::_exit(3);
            }
            ::usleep(useconds_t(random.bounded(30000)));
            ::kill(child, SIGKILL);
            int status = 0;
            // Waiting makes sure that the child is gone before the file is read, and leaves no
            // zombie process behind.
            QCOMPARE(::waitpid(child, &status, 0), child);
            // An exit through _exit(3) is not a death by signal, so a child whose save failed is
            // reported here instead of passing as killed.
            QVERIFY2(WIFSIGNALED(status), "the saving child stopped by itself");
            const QByteArray now = readFile(target);
            QVERIFY2(now == zero || now == one, qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
        }
        // Whatever temporary files the kills left, the lists see the works only. Where the
        // file system has no unnamed temporary files, a leftover is named like this one.
        writeFile(base.work() + QStringLiteral(".aB3xYz"), readFile(base.work()));
        QCOMPARE(ListFiles(base.dir + QStringLiteral("/1/")).size(), kind == QLatin1String("filed copy") ? 2 : 1);
        // The four files are info.ldx, comments.ldx, templates.ldx and the work file; the filed
        // copy makes five. The leftover does not end in .ldx and must not be counted.
        QCOMPARE(FindFiles(base.dir, QStringLiteral("*.ldx"), true).size(), kind == QLatin1String("filed copy") ? 5 : 4);
        QCOMPARE(NextFreeWorkName(base.dir + QStringLiteral("/1/")),
                 base.dir + (kind == QLatin1String("filed copy") ? QStringLiteral("/1/LumoDataFile(3).ldx")
                                                                 : QStringLiteral("/1/LumoDataFile(2).ldx")));
    }
};

// Runs without a GUI application. The moc output is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
