/*
 * Runs the tool's render command and checks its three kinds of output: a log of word-processor
 * calls, a .docx and a PDF. The init slot writes a small template in code page 1251 before a test
 * runs, and the tests apply it to the sample works under kWorks. The local tool() puts the command
 * name in front and decodes the output for most tests; the PDF tests start the process themselves
 * because they need another environment or another copy of the program. Refused calls end with
 * code 2 and a message naming the cause.
 */
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kWorks = QStringLiteral(LUMO_TEST_DATA "/render/base/2/");

// Holds a ToolRun with its output decoded from UTF-8, so that expected texts can be compared as
// strings. The code stays -1 until a run fills it in.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

Run tool(const QStringList &args)
{
    const lumo::test::ToolRun r = lumo::test::runTool(QStringList{QStringLiteral("render")} + args);
    return {r.code, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
}
} // namespace

class TestToolRender : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void callLog();
    void writesDocument();
    void writesPdf();
    void pdfWithoutItsProgramSaysSo();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_dir;
    QString m_template;
};

void TestToolRender::init()
{
    QVERIFY(m_dir.isValid());
    m_template = m_dir.filePath(QStringLiteral("loop.txt"));
    QFile f(m_template);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // "<жирный><название></жирный>", CR LF, "<участник><номер>. <фамилия> </участник><разрыв>" in code page 1251
    f.write("<\xe6\xe8\xf0\xed\xfb\xe9><\xed\xe0\xe7\xe2\xe0\xed\xe8\xe5></\xe6\xe8\xf0\xed\xfb\xe9>\r\n"
            "<\xf3\xf7\xe0\xf1\xf2\xed\xe8\xea><\xed\xee\xec\xe5\xf0>. <\xf4\xe0\xec\xe8\xeb\xe8\xff> "
            "</\xf3\xf7\xe0\xf1\xf2\xed\xe8\xea><\xf0\xe0\xe7\xf0\xfb\xe2>");
}

void TestToolRender::callLog()
{
    const Run r = tool({"--calls", "--heading", "Секция «1.2»", "--template", m_template, kWorks + "three.ldx",
                        kWorks + "bare.ldx"});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    // These four lines are expected once per work, after the heading and again after the first
    // work's break.
    const QString settings = "Font.Name=Times New Roman\nParagraphs.LineSpacingRule=0\n"
                             "ParagraphFormat.SpaceBefore=0\nParagraphFormat.SpaceAfter=0\n";
    // The template's CR LF is logged as a single \r at the start of the next text, and the authors
    // of three.ldx share one TypeText. A work without authors still goes through the loop once:
    // number, point, blank, empty surname, blank, which gives "1." and two blanks.
    QCOMPARE(r.out, "Documents.Add\nVisible=true\nFont.Bold=-2\nTypeText=Секция «1.2»\\r\nFont.Bold=0\n" + settings
                        + "Font.Bold=-2\nTypeText=Свойства льда\nFont.Bold=0\n"
                          "TypeText=\\r1. ИВАНОВ 2. ПЕТРОВ 3. СИДОРОВА \nInsertBreak\n"
                        + settings + "Font.Bold=-2\nTypeText=Без авторов\nFont.Bold=0\nTypeText=\\r1.  \nInsertBreak\n");
}

void TestToolRender::writesDocument()
{
    const QString out = m_dir.filePath("out.docx");
    const Run r = tool({"--template", m_template, "--out", out, kWorks + "three.ldx"});
    QCOMPARE(r.code, 0);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A .docx is a ZIP archive, and these four bytes are the signature of its first entry.
    QVERIFY(f.read(4) == QByteArray("PK\x03\x04"));
}

// The PDF needs no display: the tool lays it out without one.
void TestToolRender::writesPdf()
{
    const QString out = m_dir.filePath("out.pdf");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these variables gone, a display or platform plugin set up on the test machine can't be
    // what makes the layout succeed.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const lumo::test::ToolRun r = lumo::test::runTool(
        {"render", "--template", m_template, "--pdf", out, kWorks + "three.ldx", kWorks + "bare.ldx"}, QString(), env);
    QCOMPARE(r.code, 0);
    QProcess text;
    // The last argument sends the text to standard output. If pdftotext can't be started,
    // waitForFinished returns false and the test stops here.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), out, QStringLiteral("-")});
    QVERIFY(text.waitForFinished());
    // pdftotext ends a page with a form feed, so four pieces mean three pages. The third is empty
    // because the template's break follows the last work too, and the fourth piece is what remains
    // after the final form feed.
    QCOMPARE(QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f')),
             (QStringList{"Свойства льда\n1. ИВАНОВ 2. ПЕТРОВ 3. СИДОРОВА\n\n", "Без авторов\n1.\n\n", "", ""}));
}

// The PDF is laid out by lumo-pdf beside the tool; a tool copied away from it says what
// is missing and writes nothing.
void TestToolRender::pdfWithoutItsProgramSaysSo()
{
    const QString alone = m_dir.filePath("alone");
    QVERIFY(QDir().mkpath(alone));
    const QString tool = alone + "/lumo-tool";
    QVERIFY(QFile::copy(QStringLiteral(LUMO_BIN_DIR "/lumo-tool"), tool));
    const QString out = m_dir.filePath("alone.pdf");
    QProcess p;
    // The copy is started by its own path, so that it looks for lumo-pdf in a folder that holds
    // nothing but itself.
    p.start(tool, {"render", "--template", m_template, "--pdf", out, kWorks + "three.ldx"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY2(p.readAllStandardError().contains("lumo-pdf"), "the message names the missing program");
    QVERIFY(!QFile::exists(out));
}

// "@T" stands for the template path. Qt Test calls a data function before init, so m_template may
// still be empty here; failures() puts the real path in.
void TestToolRender::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString work = kWorks + "three.ldx";
    QTest::newRow("missing template") << QStringList{"--calls", "--template", "/nonexistent/t.txt", work} << "t.txt";
    QTest::newRow("missing work") << QStringList{"--calls", "--template", "@T", kWorks + "gone.ldx"} << "gone.ldx";
    QTest::newRow("no works") << QStringList{"--calls", "--template", "@T"} << "usage";
    QTest::newRow("neither calls nor out") << QStringList{"--template", "@T", work} << "--calls";
    QTest::newRow("docx and pdf at once") << QStringList{"--out", "a.docx", "--pdf", "a.pdf", "--template", "@T", work}
                                          << "--pdf";
    // The heading must fit code page 1251, which has no such character.
    QTest::newRow("heading outside the code page") << QStringList{"--calls", "--heading", "☺", "--template", "@T", work}
                                                   << "--heading";
}

void TestToolRender::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    args.replaceInStrings(QStringLiteral("@T"), m_template);
    const Run r = tool(args);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestToolRender)
#include "tst_tool_render.moc"
