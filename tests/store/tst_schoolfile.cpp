/*
 * Checks the school file from three sides: writing it whole, reading its data block from several
 * layouts, and looking up caption and city from the path of a work file. Helpers build the bytes,
 * and each test writes them into its own temporary folder, so no test depends on another.
 */
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/schoolfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

// The text must be representable in cp1251, because value() throws when there is no result.
QByteArray cp(const QString &text)
{
    return cp1251::fromUnicode(text).value();
}

// Eighteen data lines that say which line they are.
std::array<QByteArray, kSchoolLineCount> sampleData()
{
    std::array<QByteArray, kSchoolLineCount> data;
    for (int i = 0; i < kSchoolLineCount; ++i)
        data[size_t(i)] = "x" + QByteArray::number(i);
    return data;
}

// Only index 0 and index 17 hold real text, the caption and the city. A file of 17 data lines ends
// at index 16 and so has no city.
QByteArray schoolFile(const QByteArray &level, int dataLines)
{
    Lines lines = {"[level]", level, "[/level]", "[data]"};
    for (int i = 0; i < dataLines; ++i)
        lines << (i == 0 ? cp(QStringLiteral("МОУ лицей №5")) : i == 17 ? cp(QStringLiteral("Миасс")) : "x" + QByteArray::number(i));
    lines << "[/data]";
    return joinCrLf(lines);
}

} // namespace

class TestSchoolFile : public QObject
{
    Q_OBJECT
private slots:
    void rewriteReplacesTheWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("info.ldx");
        test::writeFile(path, QByteArray(4000, 'z'));
        writeSchoolFile(path, sampleData());
        // Three level lines, the two data tags and 18 data lines make 23. Any rest of the 4000 old
        // bytes would add to that.
        QCOMPARE(readFileLines(path).size(), 23);
    }

    void writeToMissingFolderNamesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("base/info.ldx");
        try {
            writeSchoolFile(path, sampleData());
            QFAIL("no error for a missing folder");
        } catch (const IoError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        }
        // The failed save must not leave an empty file or create the folder.
        QVERIFY(!QFile::exists(path));
    }

    void readData_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lines"); // -1: none
        QTest::newRow("14 lines") << schoolFile("s", 14) << 14;
        QTest::newRow("17 lines") << schoolFile("s", 17) << 17;
        QTest::newRow("18 lines") << schoolFile("s", 18) << 18;
        QTest::newRow("no data tag") << QByteArray("[level]\r\ns\r\n[/level]\r\n") << -1;
        // The line-end rows hold the same 18 lines as the CRLF row, so the count must not depend
        // on the kind of break.
        QByteArray crOnly = schoolFile("s", 18);
        crOnly.replace("\r\n", "\r");
        QTest::newRow("CR only") << crOnly << 18;
        QTest::newRow("LF only") << schoolFile("s", 18).replace("\r\n", "\n") << 18;
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + schoolFile("s", 18) << 18;
    }
    void readData()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath("info.ldx");
        test::writeFile(path, bytes);
        const std::optional<Lines> data = readSchoolData(path);
        // A file without a data block gives no list, shown as -1 to keep it apart from an empty
        // list with 0 lines.
        QCOMPARE(data ? int(data->size()) : -1, lines);
        if (data)
            QCOMPARE(data->at(13), QByteArray("x13"));
        // A file that does not exist gives no result and throws nothing.
        QVERIFY(!readSchoolData(dir.filePath("missing.ldx")));
    }

    void readersForAWorkFile_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no school file
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("city");
        QTest::newRow("level s, 18 lines") << schoolFile("s", 18) << "МОУ лицей №5" << "Миасс";
        QTest::newRow("level s, 17 lines") << schoolFile("s", 17) << "МОУ лицей №5" << "";
        QTest::newRow("level w") << schoolFile("w", 18) << "" << "";
        QTest::newRow("level s with a blank") << schoolFile("s ", 18) << "" << "";
        QTest::newRow("level s, no data") << QByteArray("[level]\r\ns\r\n[/level]\r\n") << "" << "";
        QTest::newRow("missing file") << QByteArray() << "" << "";
    }
    void readersForAWorkFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, caption);
        QFETCH(QString, city);
        QTemporaryDir dir;
        // The school file belongs one folder above the work file's folder: base/info.ldx for
        // base/2/LumoDataFile(1).ldx.
        const QString work = dir.filePath("base/2/LumoDataFile(1).ldx");
        test::writeFile(work, "[w]\r\n[/w]\r\n");
        if (!bytes.isEmpty())
            test::writeFile(dir.filePath("base/info.ldx"), bytes);
        // A school file beside the work file is not the one it belongs to.
        test::writeFile(dir.filePath("base/2/info.ldx"), "[level]\r\ns\r\n[/level]\r\n[data]\r\nwrong\r\n[/data]\r\n");
        // Both readers return cp1251 bytes, so the expected text is converted before it is
        // compared.
        QCOMPARE(SchoolCaption(work), cp(caption));
        QCOMPARE(SchoolCity(work), cp(city));
    }
};

QTEST_GUILESS_MAIN(TestSchoolFile)
#include "tst_schoolfile.moc"
