// lumo-tool check and stats: exit statuses and the forms of their output.
#include "../browse/workfixture.h"

#include "toolrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo::test;

namespace {

// A complete school information file: every data line filled.
QByteArray completeSchool()
{
    // Writes 18 non-empty lines into the data block. checkExitStatus needs a school file without
    // gaps, since a base holding only this file must give no findings.
    QByteArray out = "[level]\r\ns\r\n[/level]\r\n[data]\r\n";
    for (int i = 0; i < 18; ++i)
        out += "x\r\n";
    return out + "[/data]\r\n";
}

} // namespace

// Each test works in its own subfolder of the temporary folder, so the files of one do not enter
// the results of the other.
class TestToolCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void checkExitStatus()
    {
        const QString base = m_dir.path() + QStringLiteral("/clean/");
        writeFile(base + QStringLiteral("info.ldx"), completeSchool());
        ToolRun r = runTool({QStringLiteral("check"), base}, m_dir.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray());

        // A work in the wrong group folder, its author without school and class, no supervisor.
        WorkSpec w;
        // The work says group 3 but is stored in folder 2, which produces the first of the three
        // findings.
        w.group = "3";
        writeWork(base + QStringLiteral("2/LumoDataFile(1).ldx"), w);
        r = runTool({QStringLiteral("check"), base}, m_dir.path());
        // Status 1 means that the check ran and found something; 2 is kept for calls that could
        // not be carried out, as the end of this test shows.
        QCOMPARE(r.code, 1);
        const QString path = QDir(base).absoluteFilePath(QStringLiteral("2/LumoDataFile(1).ldx"));
        // Every finding is a line of its own that starts with the full path and a tab, so a work
        // with three findings has its path printed three times.
        QCOMPARE(QString::fromUtf8(r.out),
                 path + QStringLiteral("\tВ работе указана 3 возрастная группа, а лежит она в папке «2»\n") + path
                     + QStringLiteral("\tУ автора не заполнено: учебное заведение, класс\n") + path
                     + QStringLiteral("\tНе указан научный руководитель\n"));

        QCOMPARE(runTool({QStringLiteral("check")}, m_dir.path()).code, 2);
        QCOMPARE(runTool({QStringLiteral("check"), m_dir.path() + QStringLiteral("/none")}, m_dir.path()).code, 2);
    }

    void statsJson()
    {
        const QString base = m_dir.path() + QStringLiteral("/gen/");
        // The folder is not made beforehand: generate has to create the base itself.
        QCOMPARE(runTool({QStringLiteral("generate"), base, QStringLiteral("--works"), QStringLiteral("12")}, m_dir.path()).code, 0);
        const ToolRun r = runTool({QStringLiteral("stats"), base, QStringLiteral("--json")}, m_dir.path());
        QCOMPARE(r.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value(QStringLiteral("works")).toInt(), 12);
        int byGroups = 0, bySymposiums = 0;
        for (const QJsonValue g : o.value(QStringLiteral("groups")).toArray())
            byGroups += g.toObject().value(QStringLiteral("works")).toInt();
        for (const QJsonValue s : o.value(QStringLiteral("symposiums")).toArray())
            bySymposiums += s.toObject().value(QStringLiteral("works")).toInt();
        // Both breakdowns must add up to the total of 12, so a work left out of a group or
        // symposium, or counted twice, shows here.
        QCOMPARE(byGroups, 12);
        QCOMPARE(bySymposiums, 12);
        // Generated works carry no diploma, so all 12 fall under Нет.
        QCOMPARE(o.value(QStringLiteral("diplomas")).toObject().value(QStringLiteral("Нет")).toInt(), 12);

        const ToolRun text = runTool({QStringLiteral("stats"), base}, m_dir.path());
        QCOMPARE(text.code, 0);
        // Fixes the first line and the start of the second; the number of participants is left
        // open.
        QVERIFY(text.out.startsWith("works\t12\nparticipants\t"));
        QVERIFY(text.out.contains(QStringLiteral("group\t1\t1 возрастная группа\t3\t").toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestToolCheck)
#include "tst_tool_check.moc"
