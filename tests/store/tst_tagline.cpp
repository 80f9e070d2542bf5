/*
 * Checks which lines readsAsTagLine accepts as tags. Each data row pairs a line with the expected
 * answer, and the test encodes the line to cp1251 bytes before asking.
 */
#include "store/cp1251.h"
#include "store/tagline.h"

#include <QTest>

using namespace lumo;

class TestTagLine : public QObject
{
    Q_OBJECT

private slots:
    void tagLinesOfTheFiles_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("tag");
        QTest::newRow("data closed") << QStringLiteral("[/data]") << true;
        QTest::newRow("level, blanks around") << QStringLiteral("  [level]\t") << true;
        QTest::newRow("letter case") << QStringLiteral("[/W]") << true;
        QTest::newRow("text tag") << QStringLiteral("[hyp]") << true;
        QTest::newRow("field tag") << QStringLiteral("[Theme]") << true;
        QTest::newRow("author") << QStringLiteral("[/a12]") << true;
        QTest::newRow("supervisor") << QStringLiteral("[t1]") << true;
        QTest::newRow("attachment") << QStringLiteral("[F3]") << true;
        QTest::newRow("inside an attachment") << QStringLiteral("[name]") << true;
        QTest::newRow("files") << QStringLiteral("[/files]") << true;
        QTest::newRow("reference") << QStringLiteral("[1] Иванов И. И.") << false;
        QTest::newRow("remark") << QStringLiteral("[см. приложение]") << false;
        // The letter a needs a number behind it: [a] is plain text, though [/a12] above is a tag.
        // The letter W in the earlier row stands without one.
        QTest::newRow("letter without number") << QStringLiteral("[a]") << false;
        QTest::newRow("other word") << QStringLiteral("[date]") << false;
        // Blanks may surround the brackets, as in the level row, but not sit between them: the
        // same word without blanks is a tag.
        QTest::newRow("blank inside") << QStringLiteral("[ data ]") << false;
        QTest::newRow("text after") << QStringLiteral("[data] и ещё") << false;
        QTest::newRow("empty brackets") << QStringLiteral("[]") << false;
        QTest::newRow("slash only") << QStringLiteral("[/]") << false;
    }
    void tagLinesOfTheFiles()
    {
        QFETCH(QString, line);
        QFETCH(bool, tag);
        QCOMPARE(readsAsTagLine(cp1251::fromUnicode(line).value()), tag);
    }
};

// The class has Q_OBJECT and is declared in a .cpp file, so its moc file is included after it.
QTEST_GUILESS_MAIN(TestTagLine)
#include "tst_tagline.moc"
