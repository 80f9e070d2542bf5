/*
 * Checks the PDF writer against the .docx writer: play() sends the same calls to both, and their
 * texts must agree line by line and page by page. docxPages reads the document's XML and pdfPages
 * the output of pdftotext; both pass through addLines, so blanks and empty lines do not count. The
 * other tests look at what text cannot show, namely page size, fonts, positions and the flow onto
 * further pages, with the help of pdfinfo, pdffonts and the word boxes of pdftotext.
 */
#include "documents/renderwork.h"
#include "platform/docxwordprocessor.h"
#include "platform/pdfwordprocessor.h"
#include "store/cp1251.h"
#include "store/errors.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace lumo;

namespace {
// Ends in a slash, as play() appends bare file names to it.
const QString kWorks = QStringLiteral(LUMO_TEST_DATA "/render/base/2/");

// The text lines of each page, blanks made single and lines without text left out.
using Pages = QList<QStringList>;

// Adds to the last page, so pages must not be empty. Besides newlines, a line separator (U+2028)
// and a vertical tab also end a line, and a run of blanks or tabs becomes one blank.
void addLines(Pages &pages, const QString &text)
{
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}\\v]")))) {
        const QString t = line.simplified();
        if (!t.isEmpty())
            pages.last() << t;
    }
}

// The paragraphs of the .docx document, a new page after each page break.
Pages docxPages(const QByteArray &documentXml)
{
    // Starts with one empty page, which gives addLines a page to write to even before the first
    // break.
    Pages pages{QStringList()};
    QXmlStreamReader x(documentXml);
    QString paragraph;
    bool inText = false;
    while (!x.atEnd()) {
        x.readNext();
        const QString n = x.qualifiedName().toString();
        // Characters count only inside w:t; whatever stands between other elements is not document
        // text.
        if (x.isStartElement() && n == QLatin1String("w:t"))
            inText = true;
        else if (x.isEndElement() && n == QLatin1String("w:t"))
            inText = false;
        else if (x.isCharacters() && inText)
            paragraph += x.text();
        else if (x.isStartElement() && n == QLatin1String("w:tab"))
            paragraph += QLatin1Char(' ');
        else if (x.isStartElement() && n == QLatin1String("w:br")
                 && x.attributes().value(QLatin1String("w:type")) == QLatin1String("page")) {
            // A break may fall in the middle of a paragraph: what came before it belongs to the
            // old page, and the rest is collected for the new one. "до", break, "после" gives two
            // pages with one line each.
            addLines(pages, paragraph);
            paragraph.clear();
            pages << QStringList();
        } else if (x.isEndElement() && n == QLatin1String("w:p")) {
            addLines(pages, paragraph + QLatin1Char('\n'));
            paragraph.clear();
        }
    }
    return pages;
}

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A program that is missing, takes over a minute or reports failure gives empty output, which
    // then fails the caller's comparison.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

// pdftotext ends every page with a form feed; -raw keeps a tab's two sides on one line.
Pages pdfPages(const QString &pdf)
{
    const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    Pages pages;
    QStringList parts = text.split(QLatin1Char('\f'));
    // The form feed after the last page leaves an empty piece: "a\fb\f" splits into three parts
    // for two pages. An empty page before it is kept, since just the final piece is removed.
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    for (const QString &page : parts) {
        pages << QStringList();
        addLines(pages, page);
    }
    return pages;
}

// Plays the template for the works as an export does, heading first; a refused call
// ends the playing, and its text is returned.
QString play(WordProcessor &wp, const QString &templateText, const QStringList &works, const QString &heading)
{
    // What was typed before a refusal stays in the word processor, so a test can still save and
    // compare it.
    try {
        wp.addDocument();
        wp.setVisible(true);
        if (!heading.isEmpty()) {
            wp.setFontBold(-2);
            // The carriage return ends the heading's paragraph, so the first work starts on a line
            // of its own.
            wp.typeText(heading + QLatin1Char('\r'));
            wp.setFontBold(0);
        }
        for (const QString &w : works)
            RenderWork(kWorks + w, cp1251::fromUnicode(templateText).value(), wp);
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip at this point skips the tests of the whole class, since their results are read
        // through this tool.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
    }

    // The PDF holds the paragraphs of the .docx document, page for page.
    void sameTextAsTheWordDocument_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QStringList>("works");
        QTest::addColumn<QString>("heading");
        // A fixed number besides the comparison, because two writers that missed the same break
        // would still agree with each other.
        QTest::addColumn<int>("pageCount");
        const QStringList three{QStringLiteral("three.ldx")};
        QTest::newRow("formats") << QStringLiteral("<жирный>Жирный</жирный> <курсив>курсив</курсив> "
                                                   "<подчеркнутый>черта</подчеркнутый>\r\n<центр>В центре\r\n</центр>Слева")
                                 << three << QString() << 1;
        // The sizes are nested, so the outer 28 has to come back after the inner 14 ends. Here
        // just the text is compared; the size itself is measured in positionsAndSizes.
        QTest::newRow("sizes") << QStringLiteral("<шрифт=8>мелко</шрифт>\r\n<шрифт=28>крупно <шрифт=14><название></шрифт></шрифт>\r\nобычно")
                               << three << QString() << 1;
        QTest::newRow("loops") << QStringLiteral("<участник><номер>. <фамилия> <имя> <отчество>\r\n</участник>"
                                                 "Руководители:\r\n<руководитель><фамилия>, <должность>\r\n</руководитель>")
                               << three << QString() << 1;
        QTest::newRow("values with line breaks and tabs") << QStringLiteral("<тема проекта>\r\n<исследование>\r\n<секция>")
                                                          << three << QString() << 1;
        // Each of the three works ends in a break, which gives four pages, the last of them
        // without a line.
        QTest::newRow("breaks between works") << QStringLiteral("<центр><название>\r\n</центр><индекс секции><разрыв>")
                                              << QStringList{"three.ldx", "bare.ldx", "three.ldx"} << QStringLiteral("Секция 1.2") << 4;
        QTest::newRow("break inside a line") << QStringLiteral("до<разрыв>после") << three << QString() << 2;
        QTest::newRow("empty works") << QStringLiteral("Работа: <название>\r\n<участник><номер>. <фамилия>\r\n</участник>")
                                     << QStringList{"nowork.ldx", "bare.ldx"} << QString() << 1;
        // The template types nothing, so the heading is the document's whole text.
        QTest::newRow("empty template") << QString() << three << QStringLiteral("Только заголовок") << 1;
        // A call refused midway must end both documents at the same point and with the same
        // message.
        QTest::newRow("refused size") << QStringLiteral("до <шрифт=0>после") << three << QString() << 1;
    }
    void sameTextAsTheWordDocument()
    {
        QFETCH(QString, templateText);
        QFETCH(QStringList, works);
        QFETCH(QString, heading);
        QFETCH(int, pageCount);
        DocxWordProcessor docx;
        PdfWordProcessor pdf;
        const QString docxError = play(docx, templateText, works, heading);
        // The .docx writer's message is the expected one, and it is empty when nothing was
        // refused. Both must be played in full before their pages are compared.
        QCOMPARE(play(pdf, templateText, works, heading), docxError);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        pdf.save(path);
        const Pages expected = docxPages(docx.documentXml());
        QCOMPARE(pdfPages(path), expected);
        // Checking one side is enough, as the pages were found equal just before.
        QCOMPARE(expected.size(), pageCount);
    }

    // A4, Liberation Serif for Times New Roman in its bold and italic faces, embedded.
    void pageAndFonts()
    {
        PdfWordProcessor pdf;
        play(pdf, QStringLiteral("<жирный>Ж</жирный><курсив>К</курсив>О"), {QStringLiteral("three.ldx")}, QString());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        pdf.save(path);
        const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
        // A4 is 595 by 842 points; pdfinfo may add decimals, which the pattern allows.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts \\(A4\\)"))), qPrintable(info));
        const QStringList fonts = QString::fromUtf8(run(QStringLiteral("pdffonts"), {path})).split(QLatin1Char('\n'));
        // The blank after each name keeps "LiberationSerif " from also matching the bold and
        // italic faces. The optional part of the pattern is the tag and plus sign put before the
        // name of a subset font.
        for (const char *face : {"LiberationSerif ", "LiberationSerif-Bold ", "LiberationSerif-Italic "}) {
            const QStringList lines = fonts.filter(QRegularExpression(QStringLiteral("^(\\w+\\+)?") + QLatin1String(face)));
            QVERIFY2(lines.size() == 1 && lines[0].contains(QLatin1String(" yes ")), face);
        }
    }

    // Where the words stand: within the Word document's margins (left 3 cm, right 1.5 cm,
    // top 2 cm), centred between them, single-spaced lines, sizes as set.
    void positionsAndSizes()
    {
        PdfWordProcessor pdf;
        // Three lines of one letter each: centred, at the left margin, and at twice the usual
        // size.
        play(pdf, QStringLiteral("<центр>Ц\r\n</центр>Л\r\n<шрифт=24>Б</шрифт>"), {QStringLiteral("three.ldx")}, QString());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        pdf.save(path);
        QHash<QString, QRectF> words;
        QXmlStreamReader x(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement() || x.name() != QLatin1String("word"))
                continue;
            const auto at = [&](const char *name) { return x.attributes().value(QLatin1String(name)).toDouble(); };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            // Reading the text moves the reader past the element, so its box has to be taken from
            // the attributes first.
            words.insert(x.readElementText(), box);
        }
        // The words are keyed by their text, which is why the three letters must differ.
        QCOMPARE(words.size(), 3);
        const QRectF c = words.value(QStringLiteral("Ц")), l = words.value(QStringLiteral("Л")), b = words.value(QStringLiteral("Б"));
        // Margins in twentieths of a point, as in a Word document: 1701 / 20 is 85.05 points or 3
        // cm, 850 / 20 is 42.5 or 1.5 cm, 1134 / 20 is 56.7 or 2 cm. The right edge is taken from
        // the A4 width of 595.276, which puts the centre near 318.9.
        const double left = 1701 / 20.0, right = 595.276 - 850 / 20.0, top = 1134 / 20.0;
        QVERIFY2(qAbs(l.left() - left) < 1, qPrintable(QString::number(l.left())));
        QVERIFY2(qAbs(c.center().x() - (left + right) / 2) < 1, qPrintable(QString::number(c.center().x())));
        QVERIFY2(qAbs(c.top() - top) < 1.5, qPrintable(QString::number(c.top())));
        // Times New Roman's single line is 1.15 of its size.
        QVERIFY2(qAbs(l.top() - c.top() - 13.8) < 0.5, qPrintable(QString::number(l.top() - c.top())));
        // Text without a size tag is 12 points, as 13.8 / 1.15 shows, so the letter set at 24 must
        // be twice as high.
        QVERIFY2(qAbs(b.height() / l.height() - 2) < 0.1, qPrintable(QString::number(b.height() / l.height())));
    }

    // Text beyond one page flows onto the next, none of it lost.
    void longTextFlowsOntoPages()
    {
        PdfWordProcessor pdf;
        pdf.addDocument();
        QStringList lines;
        // At the 13.8 points a line measured above, 120 lines need 1656 points, well beyond a page
        // 842 high.
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("Строка %1").arg(i);
        // The carriage returns stand between the lines and not after the last, so this is one call
        // with 120 paragraphs.
        pdf.typeText(lines.join(QLatin1Char('\r')));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        pdf.save(path);
        const Pages pages = pdfPages(path);
        QVERIFY(pages.size() >= 2);
        QStringList all;
        for (const QStringList &p : pages)
            all << p;
        // The pages put end to end must give the input exactly, which rules out lines lost,
        // doubled or swapped at a page's edge.
        QCOMPARE(all, lines);
    }
};

QTEST_MAIN(TestPdf)
#include "tst_pdf.moc"
