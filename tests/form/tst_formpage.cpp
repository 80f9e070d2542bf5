#include "form/formpage.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace lumo;

class TestFormPage : public QObject
{
    Q_OBJECT

private slots:
    // The page carries the very bytes it is given, and text from the configuration
    // cannot end its script early.
    void carriesTheConfigurationInsideItsScript()
    {
        QFile builtin(QStringLiteral(LUMO_TEST_DATA "/../../resources/config.txt"));
        QVERIFY(builtin.open(QIODevice::ReadOnly));
        const QByteArray config = builtin.readAll().replace("[1.1]", "[1.1]</script><b>");
        const QByteArray page = formPage(config);
        QVERIFY(page.contains("<\\/script><b>"));
        QVERIFY(page.contains("\"config\":\"" + config.toBase64() + "\""));
        QCOMPARE(page.count("</script>"), 1);
        QVERIFY(page.indexOf("</script>") > page.indexOf("window.lumoForm"));
        // Loads nothing: no source or link to fetch.
        QVERIFY(!QRegularExpression(QStringLiteral("(src|href)\\s*=\\s*\"(?!#)"))
                     .match(QString::fromUtf8(page)).hasMatch());
    }
};

QTEST_GUILESS_MAIN(TestFormPage)
#include "tst_formpage.moc"
