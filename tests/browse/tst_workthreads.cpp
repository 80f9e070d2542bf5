// Every list read on the work threads gives exactly what one thread gives.
#include "browse/printpage.h"
#include "browse/worklist.h"
#include "browse/worksearch.h"
#include "config/builtin.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/nominations.h"
#include "generator/workgenerator.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;
using namespace lumo::test;

namespace {

// Adds the path after the cells of each row, so two works that look the same in the list still
// differ in the comparison, and so does a change in their order.
QList<QByteArray> flat(const QList<SearchRow> &rows)
{
    QList<QByteArray> out;
    for (const SearchRow &r : rows) {
        for (int c = 0; c < kSearchColumns; ++c)
            out << listCell(r, c);
        out << r.row.path.toUtf8();
    }
    return out;
}

QList<QByteArray> flat(const QList<WorkRow> &rows)
{
    QList<QByteArray> out;
    for (const WorkRow &r : rows) {
        for (int c = 0; c < 4; ++c)
            out << listCell(r, c);
        out << r.path.toUtf8();
    }
    return out;
}

// Sets the thread count for as long as the object lives. The destructor also runs when a failed
// check returns from the test early, so the setting does not leak into the next test.
struct Threads
{
    explicit Threads(int n) { qputenv("LUMO_THREADS", QByteArray::number(n)); }
    ~Threads() { qunsetenv("LUMO_THREADS"); }
};

} // namespace

// The tests share one generated base and the configuration it was made from, both set up in
// initTestCase(). The test of unreadable files builds a base of its own, because its links would
// make every search of the shared one fail.
class TestWorkThreads : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_base;
    ConfigLines m_config;
    QStringList m_works;

    // Everything the lists give, in one comparable list.
    QList<QByteArray> everything()
    {
        // The "--" entries mark where one result ends, so a row that moved from the end of one
        // list to the start of the next would still show as a difference.
        const QByteArray text = cp(QStringLiteral("о в"));
        QList<QByteArray> out;
        out << flat(searchWorkRows(m_config, m_base, text, 0)) << "--";
        out << flat(searchWorkRows(m_config, m_base, text, 2)) << "--";
        out << flat(sectionWorkRows(m_config, m_base, "1", 0)) << "--";
        out << flat(groupListRows(m_config, m_base, 0)) << "--";
        out << flat(searchListRows(m_config, m_base, m_works)) << "--";
        out << SearchWorks(m_base, text, 0).join(QLatin1Char('\n')).toUtf8() << "--";
        out << candidateWorks(m_base, 3).join(QLatin1Char('\n')).toUtf8() << "--";
        out << printPageBytes(m_works.mid(0, 50), std::nullopt);
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.path() + QStringLiteral("/base/");
        m_config = configLinesFromBytes(builtinConfigBytes());
        m_works = generateBase(m_base, m_config, 300, 1, 11);
        QCOMPARE(m_works.size(), 300);
        // Files a list meets that are no works, or only nearly.
        writeFile(m_base + QStringLiteral("1/empty.ldx"), QByteArray());
        writeFile(m_base + QStringLiteral("1/text.ldx"), "just some text\r\n[data]\r\n");
        writeFile(m_base + QStringLiteral("2/level only.ldx"), "[level]\r\nw\r\n[/level]\r\n");
        writeFile(m_base + QStringLiteral("2/no data.ldx"), "[level]\r\nw\r\n[/level]\r\n[w]\r\n[/w]\r\n");
        Lines comments;
        // Every third work gets a line in the comments file, a hundred in all, with varying
        // values: work 0 gets "0;7,5;0" and work 3 gets "3;7,5;1". The lists thus meet works with
        // and without a nomination.
        for (int i = 0; i < m_works.size(); i += 3)
            comments << ContentKey(m_works.at(i)) + "=" + QByteArray::number(i % 5) + ";7,5;" + QByteArray::number(i % 2);
        writeFile(m_base + kCommentsFileName, joinCrLf(comments));
    }

    void threadedListsMatchOneThread()
    {
        QList<QByteArray> one;
        {
            // The block ends the one-thread setting before the loop below makes its own.
            const Threads t(1);
            one = everything();
        }
        // The search, the section and the main list find something, so the comparison
        // compares rows and not empty lists.
        QVERIFY(one.indexOf("--") > 50);
        for (const int n : {2, 7}) {
            const Threads t(n);
            QCOMPARE(everything(), one);
        }
    }

    void rowsOfOnePassEqualRowsOfTheFoundFiles()
    {
        // Rows built while searching must equal the rows made in two steps, first finding the
        // files and then reading them, in the same order too.
        const QByteArray text = cp(QStringLiteral("о в"));
        QCOMPARE(flat(searchWorkRows(m_config, m_base, text, 0)),
                 flat(searchListRows(m_config, m_base, SearchWorks(m_base, text, 0))));
        QCOMPARE(flat(sectionWorkRows(m_config, m_base, "1", 0)),
                 flat(searchListRows(m_config, m_base, WorksOfSection(m_config, m_base, "1", 0))));
    }

    void unreadableFileFailsAsInOneThread()
    {
        // A file that opens but cannot be read, twice: the message names the first in
        // listing order, whatever thread met it first.
        QTemporaryDir dir;
        const QString base = dir.path() + QStringLiteral("/base/");
        generateBase(base, m_config, 40, 1, 5);
        // Opening this file succeeds on Linux, while reading from its start fails because nothing
        // is mapped at address zero. The probe confirms both before the test relies on it, and the
        // test is skipped elsewhere.
        QFile probe(QStringLiteral("/proc/self/mem"));
        if (!probe.open(QIODevice::ReadOnly) || probe.read(1).size() == 1)
            QSKIP("no file here that opens but cannot be read");
        // The two links lie in different group folders, so several threads can each meet one of
        // them.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), base + QStringLiteral("1/a.ldx")));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), base + QStringLiteral("2/z.ldx")));
        const QByteArray text = cp(QStringLiteral("о"));
        QStringList messages;
        for (const int n : {1, 6}) {
            const Threads t(n);
            // QFAIL is reached only when no exception came, and it returns from the test. Any
            // exception other than IoError is not caught here.
            try {
                searchWorkRows(m_config, base, text, 0);
                QFAIL("the search read an unreadable file");
            } catch (const IoError &e) {
                messages << e.message();
            }
        }
        QCOMPARE(messages.size(), 2);
        // The one-thread run fixes which file is named first; the run with six threads must then
        // give the very same text.
        QVERIFY2(messages.at(0).contains(QStringLiteral("1/a.ldx")), qPrintable(messages.at(0)));
        QCOMPARE(messages.at(1), messages.at(0));
    }
};

// The lists are read without widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestWorkThreads)
#include "tst_workthreads.moc"
