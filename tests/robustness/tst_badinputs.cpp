// Bad work files through every entry point that meets them: filing a new work, import,
// the lists, search, sections, export, the viewer's start and a nomination. Each input
// gets its specified answer or a Russian message, never a crash or a hang, and leaves
// untouched what the entry point has no business changing.

#include "browse/workfiler.h"
#include "fakes.h"
#include "platform/services.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/tempfolder.h"
#include "store/workfile.h"
#include "store/nominations.h"
#include "testfiles.h"
#include "toolrun.h"
#include "viewer/tfrmviewcd.h"
#include "viewer/tfrmviewchild.h"
#include "viewer/viewerstart.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QListWidget>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;
using namespace lumo::test;

namespace {

// What an input is to the system.
enum Kind {
    NotWork,   // no "w" tag: passed over everywhere
    NoGroup,   // a work whose group line is no group number
    Work,      // a work of group 2
    Directory, // a folder under a work file's name
};

QByteArray crlf(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// A work of section 1.2 titled "Свет", with the given group line and attachment names
// (each holding a few bytes).
QByteArray work(const QByteArray &group, const QList<QByteArray> &attachments = {})
{
    QList<QByteArray> l = {"[level]", "w", "[/level]", "[w]", "[data]", "[group]", group, "[/group]",
                           "[section]", "1.2", "[/section]", "[theme]", cp(QStringLiteral("Свет")), "[/theme]",
                           "[a1]", cp(QStringLiteral("ИВАНОВ")), cp(QStringLiteral("Иван")), "[/a1]", "[/data]",
                           "[files]"};
    for (int i = 0; i < attachments.size(); ++i) {
        const QByteArray f = "f" + QByteArray::number(i + 1);
        l << "[" + f + "]" << "[name]" << attachments[i] << "[/name]" << "[data]"
          << QByteArray("4C554D4F").repeated(40) << "[/data]" << "[/" + f + "]";
    }
    l << "[/files]" << "[/w]";
    return crlf(l);
}

// MD5 of every file below the folder, by path: what an entry point changed.
QMap<QString, QByteArray> digestsBelow(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray digest = "<folder>";
        if (it.fileInfo().isFile()) {
            QFile f(path);
            QCryptographicHash h(QCryptographicHash::Md5);
            if (f.open(QIODevice::ReadOnly))
                h.addData(&f);
            digest = h.result().toHex();
        }
        out.insert(path, digest);
    }
    return out;
}

void place(const QString &path, const QByteArray &bytes, Kind kind)
{
    if (kind == Directory)
        QVERIFY(QDir().mkpath(path));
    else
        writeFile(path, bytes);
}

QString text(const QByteArray &utf8) { return QString::fromUtf8(utf8); }

} // namespace

class TestBadInputs : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_tmp = nullptr;
    QString m_root;
    QString m_base;
    QString m_input;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;
    Services m_services{m_prompter, m_launcher};

    void resetBase()
    {
        QDir(m_base).removeRecursively();
        QVERIFY(QDir().mkpath(m_base));
    }

private slots:
    void init()
    {
        m_tmp = new QTemporaryDir;
        QVERIFY(m_tmp->isValid());
        m_root = m_tmp->path() + QLatin1Char('/');
        m_base = m_root + QStringLiteral("prog/base/");
        m_input = m_root + QStringLiteral("in/LumoDataFile(7).ldx");
        QDir().mkpath(m_base);
        m_prompter = FakePrompter();
        m_launcher = FakeLauncher();
        QDir(TempWorkFile()).removeRecursively();
        QFile::remove(TempWorkFile());
    }
    void cleanup()
    {
        delete m_tmp;
        QDir(TempWorkFile()).removeRecursively();
        QFile::remove(TempWorkFile());
    }

    void everyEntryPoint_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        // What the viewer's "extract all" writes into the chosen folder.
        QTest::addColumn<QStringList>("extracted");
        // One line of 64 MiB without a line end, opening like a tag line.
        QTest::newRow("64 MiB line") << ("[w]" + QByteArray(64 << 20, 'x')) << int(NotWork) << QStringList();
        QTest::newRow("only opening tags")
            << crlf({"[level]", "w", "[w]", "[data]", "[group]", "2", "[section]", "1.2", "[theme]", cp(QStringLiteral("Свет"))})
            << int(NotWork) << QStringList();
        QTest::newRow("[/w] before [w]") << ("[/w]\r\n" + work("2")) << int(Work) << QStringList();
        for (const char *group : {"abc", "0", "-5", "99999999999"})
            QTest::newRow(qPrintable(QStringLiteral("group %1").arg(QLatin1String(group)))) << work(group) << int(NoGroup) << QStringList();
        QTest::newRow("LF line ends") << work("2").replace("\r\n", "\n") << int(Work) << QStringList();
        // A lone CR ends no line: the whole file is one line.
        QTest::newRow("CR line ends") << work("2").replace("\r\n", "\r") << int(NotWork) << QStringList();
        const QByteArray whole = work("2", {"report.doc"});
        QTest::newRow("truncated") << whole.left(whole.size() * 2 / 3) << int(NotWork) << QStringList();
        QTest::newRow("directory") << QByteArray() << int(Directory) << QStringList();
        QTest::newRow("attachment names") << work("2", {"../../x", "/etc/passwd", "", "C:\\evil.doc"}) << int(Work)
                                            << QStringList{QStringLiteral("evil.doc"), QStringLiteral("passwd"), QStringLiteral("x"),
                                                           QStringLiteral("Документ 3")};
    }

    void everyEntryPoint()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QStringList, extracted);
        const Kind k = Kind(kind);
        const bool isWork = k == Work || k == NoGroup;
        place(m_input, bytes, k);
        const QMap<QString, QByteArray> inputs = digestsBelow(m_root + QStringLiteral("in"));
        const QString filed = GroupFolder(m_base, 2) + QStringLiteral("LumoDataFile(1).ldx");

        // "Добавить": the data-entry program leaves the input as the new work.
        {
            WorkFiler filer(m_prompter, m_launcher, m_root + QStringLiteral("prog/"), m_base);
            if (k == Directory) {
                // A folder where the new work comes back cannot be cleared away: said, not filed.
                place(TempWorkFile(), bytes, k);
                try {
                    filer.addWork();
                    QFAIL("a folder in the new work's place was not reported");
                } catch (const IoError &e) {
                    QVERIFY2(e.message().contains(TempWorkFile()), qPrintable(e.message()));
                }
                QVERIFY(m_launcher.calls.isEmpty());
            } else {
                m_launcher.onRun = [&](const QString &, const QString &arg) { writeFile(arg, bytes); };
                QCOMPARE(filer.addWork(), k == Work ? filed : QString());
                // What is not filed stays where the program left it.
                QCOMPARE(QFileInfo::exists(TempWorkFile()), k != Work);
            }
            QCOMPARE(digestsBelow(m_base).keys(), k == Work ? QStringList({m_base + "2", filed}) : QStringList());
            if (k == Work)
                QCOMPARE(readFile(filed), bytes);
            QVERIFY(m_prompter.calls.isEmpty());
            resetBase();
        }

        // "Импорт".
        {
            const ToolRun r = runTool({QStringLiteral("import"), m_base, m_input}, m_root);
            QCOMPARE(r.code, 0);
            const QString expected = k == Work        ? QStringLiteral("filed ") + filed
                                     : k == NoGroup   ? m_input + QStringLiteral(": no valid age group")
                                     : k == NotWork   ? m_input + QStringLiteral(": not a work file")
                                                      : m_input + QStringLiteral(": no such file");
            QVERIFY2(text(r.out).contains(expected), r.out.constData());
            if (k == Work)
                QCOMPARE(readFile(filed), bytes);
            else
                QVERIFY(digestsBelow(m_base).isEmpty());
            resetBase();
        }

        // The lists, search, sections, export and the viewer find the input in the base.
        place(filed, bytes, k);
        const QMap<QString, QByteArray> base = digestsBelow(m_root + QStringLiteral("prog"));
        for (const QStringList &args : {QStringList{QStringLiteral("list"), m_base},
                                        QStringList{QStringLiteral("search"), m_base, QStringLiteral("свет")},
                                        QStringList{QStringLiteral("section"), m_base, QStringLiteral("1.2")}}) {
            const ToolRun r = runTool(args, m_root);
            QCOMPARE(r.code, 0);
            QCOMPARE(text(r.out).contains(filed), isWork);
            QCOMPARE(r.out.count('\n'), isWork ? 1 : 0);
        }
        {
            // The export plays the title for a work and reports a folder by its name.
            writeFile(m_root + QStringLiteral("template.txt"), cp(QStringLiteral("<название>")));
            const ToolRun r = runTool({QStringLiteral("render"), QStringLiteral("--calls"), QStringLiteral("--template"),
                                       m_root + QStringLiteral("template.txt"), filed}, m_root);
            QCOMPARE(r.code, k == Directory ? 2 : 0);
            QCOMPARE(text(r.out).contains(QStringLiteral("TypeText=Свет")), isWork);
            if (k == Directory)
                QVERIFY2(text(r.err).contains(QStringLiteral("Не удаётся")) && text(r.err).contains(filed), r.err.constData());
        }
        {
            const ViewerStart start = chooseViewerStart({filed}, m_root + QStringLiteral("prog/"));
            if (start.window == ViewerWindow::Work) {
                // The viewer goes by the level line alone: a cut-off work still shows what it holds.
                const bool shows = isWorkLevelFile(filed);
                TfrmViewChild w(m_services, m_root + QStringLiteral("viewer-tmp"));
                QCOMPARE(w.LoadFile(filed), shows);
                QCOMPARE(m_prompter.texts("error"), shows ? QStringList() : QStringList{QStringLiteral("Неверный формат файла")});
                if (shows) {
                    // Every stored document lands inside the chosen folder under its last name part.
                    const QString chosen = m_root + QStringLiteral("chosen/");
                    QDir().mkpath(chosen);
                    m_prompter.folders.enqueue(chosen);
                    w.mnu_extractAllClick();
                    QCOMPARE(QDir(chosen).entryList(QDir::Files | QDir::Hidden, QDir::Name), extracted);
                    QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("../x")));
                    QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("x")));
                    QDir(chosen).removeRecursively();
                }
            } else {
                // Not a work: the viewer lists a folder instead.
                QVERIFY(!isWork);
                QCOMPARE(start.window, ViewerWindow::Folder);
                TfrmViewCD w(m_services, start.path, m_root + QStringLiteral("prog/viewer"));
            }
        }
        QCOMPARE(digestsBelow(m_root + QStringLiteral("prog")), base);

        // A nomination is stored for a work only; anything else is refused and the
        // nominations file is not touched.
        {
            const ToolRun r = runTool({QStringLiteral("nominate"), m_base, filed, QStringLiteral("1"), QStringLiteral("7"),
                                       QStringLiteral("0")}, m_root);
            QCOMPARE(r.code, isWork ? 0 : 2);
            QMap<QString, QByteArray> expected = base;
            if (isWork) {
                QCOMPARE(readFile(m_base + QStringLiteral("comments.ldx")), ContentKey(filed) + "=1;7;0\r\n");
                expected.insert(m_base + QStringLiteral("comments.ldx"), digestsBelow(m_base).value(m_base + QStringLiteral("comments.ldx")));
            } else {
                QVERIFY(!r.err.isEmpty());
            }
            QCOMPARE(digestsBelow(m_root + QStringLiteral("prog")), expected);
        }
        QCOMPARE(digestsBelow(m_root + QStringLiteral("in")), inputs);
    }
};

QTEST_MAIN(TestBadInputs)
#include "tst_badinputs.moc"
