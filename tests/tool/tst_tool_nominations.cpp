/*
 * Runs the tool's key, nominate and nomination commands against a small base in a temporary folder
 * and checks exit codes, output and the bytes of comments.ldx. The MD5 of the work file links the
 * commands: key prints it, nominate stores the values under it, and nomination looks them up by
 * it. The init slot rebuilds the base before a test, so a test starts with one work and no
 * comments.ldx. Exit code 0 is success, 1 a work without a nomination, 2 a refused argument or a
 * work file that is not there.
 */
#include "store/cp1251.h"

#include "toolrun.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = lumo::test::ToolRun;

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

const QByteArray kWork = "[level]\r\nw\r\n[/level]\r\n[w]\r\n[data]\r\n[group]\r\n1\r\n[/group]\r\n[/data]\r\n[/w]\r\n";
// The key covers the whole file byte for byte, in upper-case hex. This definition must stay below
// kWork, because constants like these are initialised in the order they are written.
const QByteArray kKey = QCryptographicHash::hash(kWork, QCryptographicHash::Md5).toHex().toUpper();

} // namespace

class TestToolNominations : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The regional settings come from the environment, as for the coordinator.
    Run tool(const QStringList &args, const QString &locale = QStringLiteral("ru_RU.UTF-8")) const
    {
        // The child keeps the rest of the environment, and LC_ALL outranks LANG and LC_NUMERIC, so
        // the machine's own settings can't change the decimal separator.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        return lumo::test::runTool(args, m_dir.path(), env);
    }

    QString base() const { return m_dir.filePath(QStringLiteral("base")); }
    QString work() const { return m_dir.filePath(QStringLiteral("base/1/LumoDataFile(1).ldx")); }
    QString comments() const { return m_dir.filePath(QStringLiteral("base/comments.ldx")); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // This also drops a comments.ldx from an earlier test; badArguments and
        // missingWorkFileIsAnError rely on its absence.
        QDir(base()).removeRecursively();
        QVERIFY(QDir().mkpath(base() + QStringLiteral("/1")));
        QVERIFY(writeAll(work(), kWork));
    }

    void key()
    {
        const Run r = tool({QStringLiteral("key"), work()});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, kKey + "\n");
        QCOMPARE(tool({QStringLiteral("key"), work() + QStringLiteral(".gone")}).code, 2);
    }

    void nominateThenRead()
    {
        // No comments.ldx exists yet, and the answer is 1, which a caller can tell from the 2 of
        // an error.
        QCOMPARE(tool({QStringLiteral("nomination"), base(), work()}).code, 1);
        const Run n = tool({QStringLiteral("nominate"), base(), work(), QStringLiteral("2"), QStringLiteral("7,5"), QStringLiteral("1")});
        QCOMPARE(n.code, 0);
        QCOMPARE(lumo::test::readFile(comments()), kKey + "=2;7,5;1\r\n");
        const Run r = tool({QStringLiteral("nomination"), base(), work()});
        QCOMPARE(r.code, 0);
        // The stored values come back first, then their text: diploma 2 reads II, the score goes
        // in brackets and young 1 adds the last part.
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("2;7,5;1\nII (7,5) + ДМЖ\n"));
    }

    void scoreFollowsTheRegionalSettings()
    {
        // The C locale takes the decimal point that badArguments expects to be refused under
        // ru_RU, and the point is kept in the file and the text.
        QCOMPARE(tool({QStringLiteral("nominate"), base(), work(), QStringLiteral("1"), QStringLiteral("2.25"), QStringLiteral("0")},
                      QStringLiteral("C"))
                     .code,
                 0);
        QCOMPARE(lumo::test::readFile(comments()), kKey + "=1;2.25;0\r\n");
        QCOMPARE(QString::fromUtf8(tool({QStringLiteral("nomination"), base(), work()}, QStringLiteral("C")).out),
                 QStringLiteral("1;2.25;0\nI (2.25)\n"));
    }

    void unchangedConfirmationPrintsAnEmptyText()
    {
        // A key in lower case must still match. An entry of zeros counts as found, so the code is
        // 0 with an empty text line, not 1.
        QVERIFY(writeAll(comments(), kKey.toLower() + "=0;0;0\r\n"));
        const Run r = tool({QStringLiteral("nomination"), base(), work()});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("0;0;0\n\n"));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QByteArray>("complaint");
        QTest::newRow("score with a point") << QStringList{"1", "7.5", "0"} << QByteArray("SCORE");
        QTest::newRow("score text") << QStringList{"1", "x", "0"} << QByteArray("SCORE");
        QTest::newRow("diploma 5") << QStringList{"5", "1", "0"} << QByteArray("DIPLOMA");
        QTest::newRow("diploma text") << QStringList{"I", "1", "0"} << QByteArray("DIPLOMA");
        QTest::newRow("young 2") << QStringList{"1", "1", "2"} << QByteArray("YOUNG");
    }
    void badArguments()
    {
        QFETCH(QStringList, values);
        QFETCH(QByteArray, complaint);
        const Run r = tool(QStringList{QStringLiteral("nominate"), base(), work()} + values);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(complaint), r.err.constData());
        QVERIFY(!QFile::exists(comments()));
    }

    void missingWorkFileIsAnError()
    {
        const Run r = tool({QStringLiteral("nominate"), base(), work() + QStringLiteral(".gone"), QStringLiteral("1"),
                            QStringLiteral("1"), QStringLiteral("0")});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains("WORKFILE"));
        QVERIFY(!QFile::exists(comments()));
    }
};

QTEST_GUILESS_MAIN(TestToolNominations)
#include "tst_tool_nominations.moc"
