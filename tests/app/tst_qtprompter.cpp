#include "platform/qtprompter.h"

#include <QTest>

using namespace lumo;

class TestQtPrompter : public QObject
{
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("import") << QStringLiteral("Данные|*.ldx|Все файлы|*.*")
                                << QStringLiteral("Данные (*.ldx);;Все файлы (*)");
        QTest::newRow("several masks") << QStringLiteral("Документы|*.doc;*.docx")
                                       << QStringLiteral("Документы (*.doc *.docx)");
    }
    void filters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(toQtFilter(filter), expected);
    }
};

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"
