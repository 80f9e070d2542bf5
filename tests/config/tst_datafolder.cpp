/*
 * Checks which folder the program picks for its data and where a file name is then looked up. The
 * first tests hand chooseProgramFolder() writable, system, missing and locked folders; the last
 * one moves the working directory and the fallback folder and watches the lookup change. Both
 * settings outlive a test function, so cleanup() resets them before the next one starts.
 */
#include "config/config.h"
#include "config/datafolder.h"
#include "store/templatesfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace lumo;
using lumo::test::writeFile;

class TestDataFolder : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // The user's data folder goes to a test location, never into the real home.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(userDataFolder().contains(QStringLiteral("qttest")));
    }
    void cleanup()
    {
        setDataFallbackFolder(QString());
        QDir::setCurrent(m_dir.path());
    }

    void writableProgramFolderKeepsTheData()
    {
        const QString folder = m_dir.path() + QStringLiteral("/stick");
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(chooseProgramFolder(folder), folder + QLatin1Char('/'));
    }

    void installedProgramKeepsItsDataInTheUserFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("system programs, even for root") << QStringLiteral("/usr/bin");
        QTest::newRow("not there") << m_dir.path() + QStringLiteral("/gone");
        // Root may write whatever the mode bits say, so for root this folder would count as
        // writable and the row would fail.
        if (geteuid() != 0) {
            const QString locked = m_dir.path() + QStringLiteral("/locked");
            QDir().mkpath(locked);
            // The folder can be listed and entered by its owner but takes no new files.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
            QTest::newRow("not writable") << locked;
        }
    }
    void installedProgramKeepsItsDataInTheUserFolder()
    {
        QFETCH(QString, folder);
        // Removed first, so that the isDir() check below shows this call made the folder and not
        // an earlier row.
        QDir(userDataFolder()).removeRecursively();
        QCOMPARE(chooseProgramFolder(folder), userDataFolder());
        QVERIFY2(QFileInfo(userDataFolder()).isDir(), "the data folder is made");
    }

    // Installed: the working directory first, then the data folder; a new file goes to the data folder.
    void filesAreLookedUpInTheWorkingDirectoryFirst()
    {
        const QString work = m_dir.path() + QStringLiteral("/work");
        const QString data = m_dir.path() + QStringLiteral("/data/");
        QVERIFY(QDir().mkpath(work) && QDir().mkpath(data));
        QVERIFY(QDir::setCurrent(work));
        // With no fallback set, the bare name comes back and resolves against the working
        // directory.
        QCOMPARE(dataFilePath(kTemplatesFileName), kTemplatesFileName);

        setDataFallbackFolder(data);
        QCOMPARE(dataFilePath(kTemplatesFileName), data + kTemplatesFileName);
        writeFile(data + kConfigFileName, "from the data folder\r\n");
        QCOMPARE(currentConfigBytes(), QByteArray("from the data folder\r\n"));
        // The bare name lands in work, and from here on it hides the copy in data.
        writeFile(kConfigFileName, "from the working directory\r\n");
        QCOMPARE(currentConfigBytes(), QByteArray("from the working directory\r\n"));
        QCOMPARE(dataFilePath(kConfigFileName), kConfigFileName);
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
