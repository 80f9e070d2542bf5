#include "store/tagged.h"

#include <QTest>

using namespace lumo;

class TestTagged : public QObject
{
    Q_OBJECT
private slots:
    void example()
    {
        const Lines lines = {"[level]", "s", "[/level]", "[data]", "first value", "second value", "[/data]"};
        QCOMPARE(FindTag(lines, kWholeText, "data"), TagRange(4, 5));
        QCOMPARE(FindTag(lines, kWholeText, "level"), TagRange(1, 1));
        QCOMPARE(FindTag(lines, TagRange(4, 5), "data"), TagRange(-1, -1));
    }
};

QTEST_GUILESS_MAIN(TestTagged)
#include "tst_tagged.moc"
