/*
 * Checks the HTML page that lists works: first its bytes and lines, then the file on disk, then a
 * PDF printed from it. Three works and a school file are written once, before the tests, and the
 * later tests share their paths and leave those files alone. The page file has one fixed path, so
 * a test that reads it or prints it has to write it first.
 */
#include "browse/printpage.h"
#include "browsefixtures.h"
#include "platform/pdfhtmlprinter.h"
#include "store/linereader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;
using namespace lumo::test;

class TestPrintPage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ends in a slash, because file names are joined to it by plain concatenation.
    QString m_base;
    QStringList m_three;

private slots:
    // Work number i gets group i and a theme and surname ending in i, so a line of the page shows
    // which work it came from. Only work 2 has a second author.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.path() + QStringLiteral("/base/");
        writeSchool(m_base, QStringLiteral("МОУ лицей №130"));
        for (int i = 1; i <= 3; ++i) {
            WorkSpec w;
            w.group = QString::number(i);
            w.theme = QStringLiteral("Работа %1").arg(i);
            w.authors = {author(QStringLiteral("Иванов%1").arg(i), QStringLiteral("Иван"), QStringLiteral("Иванович"),
                                QStringLiteral("школа №5"), QStringLiteral("9 класс"))};
            if (i == 2)
                w.authors << author(QStringLiteral("Петрова"), QStringLiteral("Анна"), QStringLiteral("Олеговна"),
                                    QStringLiteral("гимназия"), QStringLiteral("10 класс"));
            const QString path = m_base + QStringLiteral("%1/LumoDataFile(1).ldx").arg(i);
            writeWork(path, w);
            m_three << path;
        }
    }

    void threeWorksTwoAuthorsOnTheSecond()
    {
        // Each work takes a group line, one line per author, the theme, the school from the file
        // in the base folder, and a bare br line. Without a heading argument the body tag is
        // followed directly by the line end.
        const QString expected = QStringLiteral(
            "<html><head></head><body style=\"font-family:verdana\">\r\n"
            "1. <i>1 возрастная группа</i><br>\r\n"
            "<b>Иванов1 Иван Иванович</b>, школа №5, 9 класс<br>\r\n"
            "Тема: Работа 1<br>\r\n"
            "Учебное заведение: МОУ лицей №130<br>\r\n"
            "<br>\r\n"
            "2. <i>2 возрастная группа</i><br>\r\n"
            "<b>Иванов2 Иван Иванович</b>, школа №5, 9 класс<br>\r\n"
            "<b>Петрова Анна Олеговна</b>, гимназия, 10 класс<br>\r\n"
            "Тема: Работа 2<br>\r\n"
            "Учебное заведение: МОУ лицей №130<br>\r\n"
            "<br>\r\n"
            "3. <i>3 возрастная группа</i><br>\r\n"
            "<b>Иванов3 Иван Иванович</b>, школа №5, 9 класс<br>\r\n"
            "Тема: Работа 3<br>\r\n"
            "Учебное заведение: МОУ лицей №130<br>\r\n"
            "<br>\r\n");
        QCOMPARE(printPageBytes(m_three), cp(expected));
    }

    void headingAndNumberingFollowTheGivenOrder()
    {
        const Lines lines = printPageLines({m_three[2], m_three[0]}, cp(QStringLiteral("(1.1) Секция")));
        QCOMPARE(lines.first(), cp(QStringLiteral("<html><head></head><body style=\"font-family:verdana\"><h3>(1.1) Секция</h3>")));
        QCOMPARE(lines[1], cp(QStringLiteral("1. <i>3 возрастная группа</i><br>")));
        QCOMPARE(lines[6], cp(QStringLiteral("2. <i>1 возрастная группа</i><br>")));
    }

    void markupInValuesIsEscaped()
    {
        WorkSpec w;
        w.theme = QStringLiteral("a<b & c>d");
        w.authors = {author(QStringLiteral("<i>Ли"), QStringLiteral("Ян"), QString(), QStringLiteral("A&B"), QString())};
        const QString path = m_dir.path() + QStringLiteral("/other/1/w.ldx"); // no school file above
        writeWork(path, w);
        const Lines lines = printPageLines({path}, QByteArray("x<y"));
        QCOMPARE(lines[0], QByteArray("<html><head></head><body style=\"font-family:verdana\"><h3>x&lt;y</h3>"));
        // Empty values keep their separators: the missing patronymic leaves a space before the
        // closing tag, and the missing class leaves a comma and a space before br.
        QCOMPARE(lines[2], cp(QStringLiteral("<b>&lt;i&gt;Ли Ян </b>, A&amp;B, <br>")));
        QCOMPARE(lines[3], cp(QStringLiteral("Тема: a&lt;b &amp; c&gt;d<br>")));
        QCOMPARE(lines[4], cp(QStringLiteral("Учебное заведение: <br>")));
    }

    void writingTwiceReplacesThePage()
    {
        const QString path = writePrintPage(m_three);
        QCOMPARE(path, printPagePath());
        QVERIFY(path.endsWith(QStringLiteral("/LumoPrint.html")));
        // The second page is shorter than the first, so any remains of the old text would show up
        // after it in the comparison.
        writePrintPage({m_three[1]}, QByteArray("H"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), printPageBytes({m_three[1]}, QByteArray("H")));
    }

    void printsToPdfWithoutPageNumbers()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // Enough works for several pages, where page numbers would show.
        QStringList files;
        // 40 rounds of 3 files give 120 entries. Repeated paths are kept, and the last entry is
        // work 3, which gives the "120. 3 возрастная группа" looked for below.
        for (int i = 0; i < 40; ++i)
            files << m_three;
        const QString page = writePrintPage(files);
        const QString pdf = m_dir.path() + QStringLiteral("/out.pdf");
        PdfHtmlPrinter printer(pdf);
        const HtmlPrinter::Result result = printer.print(nullptr, page);
        QCOMPARE(int(result.outcome), int(HtmlPrinter::Outcome::Printed));

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
        QVERIFY(pages.hasMatch());
        // With a single page, the absence of page numbers would prove little.
        QVERIFY(pages.captured(1).toInt() >= 2);

        QProcess text;
        // The last "-" sends the text to standard output, and -layout keeps the placing on the
        // page, so a footer would come out as a line of its own.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(out.contains(QStringLiteral("Петрова Анна Олеговна")));
        QVERIFY(out.contains(QStringLiteral("120. 3 возрастная группа")));
        // Nothing on a line of its own but a page number, nor a file name or date.
        for (const QString &line : out.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            // Matches lines such as "3" or "2 / 7". Blank lines pass, because the pattern needs at
            // least one character after trimming.
            QVERIFY2(!QRegularExpression(QStringLiteral("^[\\d/ ]+$")).match(t).hasMatch(), qPrintable(line));
            QVERIFY2(!t.contains(QStringLiteral("LumoPrint")), qPrintable(line));
        }
    }

    void missingPageIsReported()
    {
        PdfHtmlPrinter printer(m_dir.path() + QStringLiteral("/none.pdf"));
        // The page does not exist, so the outcome has to be Failed, with a message that names the
        // file.
        const HtmlPrinter::Result result = printer.print(nullptr, m_dir.path() + QStringLiteral("/no-such.html"));
        QCOMPARE(int(result.outcome), int(HtmlPrinter::Outcome::Failed));
        QVERIFY(result.message.contains(QStringLiteral("no-such.html")));
    }
};

QTEST_MAIN(TestPrintPage)
#include "tst_printpage.moc"
