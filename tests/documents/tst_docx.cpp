/*
 * Types and formats text through DocxWordProcessor, directly or by rendering works with
 * RenderWork, and checks the document that results. readBack() takes the package bytes, unzip()
 * splits them into parts, and parse() turns the main part into paragraphs and runs that can be
 * compared with plain values. The factory tests look at the saved file, its name and the launcher
 * calls. The last test has LibreOffice convert a document, so that a second program confirms it is
 * readable.
 */
#include "documents/renderwork.h"
#include "platform/docxwordprocessor.h"
#include "platform/docxwordprocessorfactory.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "fakes.h"
#include "store/qtcompat.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <zip.h>

using namespace lumo;

namespace {
const QString kWorks = QStringLiteral(LUMO_TEST_DATA "/render/base/2/");

// Part names in archive order, and their contents.
QList<std::pair<QString, QByteArray>> unzip(const QByteArray &archive)
{
    // Stays empty when the archive can't be opened, so callers see missing parts rather than an
    // error.
    QList<std::pair<QString, QByteArray>> parts;
    zip_error_t err;
    zip_error_init(&err);
    // The source reads straight from the caller's array, and the 0 tells libzip not to free it.
    // The array must therefore outlive the open archive.
    zip_source_t *src = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &err);
    // ZIP_CHECKCONS adds consistency checks on opening, so a package with contradictory headers
    // fails here.
    zip_t *za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
    if (!za) {
        // The archive takes over the source only when opening succeeds. After a failure it still
        // belongs to this function; after success zip_close() releases it.
        if (src)
            zip_source_free(src);
        zip_error_fini(&err);
        return parts;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        // An entry that can't be read counts as -1 and ends up with empty content, but its name is
        // still listed.
        const zip_int64_t n = f ? zip_fread(f, bytes.data(), st.size) : -1;
        if (f)
            zip_fclose(f);
        bytes.resize(n < 0 ? 0 : qsizetype(n));
        parts.append({QString::fromUtf8(st.name), bytes});
    }
    zip_close(za);
    zip_error_fini(&err);
    return parts;
}

// A stretch of text with one formatting. Sizes are in half points as in the file, so 10.5 points
// is 21.
struct Run
{
    QString text; // a page break reads as "\f", a tab as "\t"
    bool bold = false, italic = false;
    QString underline, font;
    int halfPoints = 0;
};
// The attributes stay as raw strings: empty means that the element or attribute is absent, which
// differs from an explicit "0".
struct Para
{
    QString align, before, after, line;
    QList<Run> runs;
    QString text() const
    {
        QString t;
        for (const Run &r : runs)
            t += r.text;
        return t;
    }
};

// Reads the XML as a flat stream and applies each element to the latest paragraph or run. It
// relies on runs standing inside paragraphs and text inside runs, since last() needs a non-empty
// list.
QList<Para> parse(const QByteArray &documentXml)
{
    QList<Para> out;
    QXmlStreamReader x(documentXml);
    // Formatting elements also occur outside runs, for example for the paragraph mark, and inRun
    // keeps those from changing the previous run. inText leaves out characters that don't belong
    // to a text element.
    bool inRun = false, inText = false;
    const auto w = [&](const char *name) { return x.attributes().value(QStringLiteral("w:") + QLatin1String(name)).toString(); };
    while (!x.atEnd()) {
        x.readNext();
        const QString n = x.qualifiedName().toString();
        if (x.isStartElement()) {
            if (n == "w:p")
                out.append(Para{});
            else if (n == "w:r")
                out.last().runs.append(Run{}), inRun = true;
            else if (n == "w:t")
                inText = true;
            else if (n == "w:jc")
                out.last().align = w("val");
            else if (n == "w:spacing" && !out.isEmpty())
                out.last().before = w("before"), out.last().after = w("after"), out.last().line = w("line");
            else if (inRun && n == "w:b")
                out.last().runs.last().bold = true;
            else if (inRun && n == "w:i")
                out.last().runs.last().italic = true;
            else if (inRun && n == "w:u")
                out.last().runs.last().underline = w("val");
            else if (inRun && n == "w:sz")
                out.last().runs.last().halfPoints = w("val").toInt();
            else if (inRun && n == "w:rFonts")
                out.last().runs.last().font = w("ascii");
            else if (inRun && n == "w:br" && w("type") == "page")
                out.last().runs.last().text += QLatin1Char('\f');
            else if (inRun && n == "w:tab")
                out.last().runs.last().text += QLatin1Char('\t');
        } else if (x.isEndElement()) {
            if (n == "w:r")
                inRun = false;
            else if (n == "w:t")
                inText = false;
        } else if (x.isCharacters() && inText) {
            // Appended, because one run may hold several text pieces, tabs and breaks, and the
            // reader may deliver text in portions.
            out.last().runs.last().text += x.text();
        }
    }
    // Malformed XML gives no paragraphs at all, so a broken document can't pass on the strength of
    // its first half.
    return x.hasError() ? QList<Para>() : out;
}

QList<Para> readBack(const DocxWordProcessor &wp)
{
    for (const auto &[name, bytes] : unzip(wp.docx()))
        if (name == "word/document.xml")
            return parse(bytes);
    return {};
}
} // namespace

class TestDocx : public QObject
{
    Q_OBJECT
private slots:
    void packageParts();
    void formattingRuns();
    void alignmentPerParagraph();
    void pageBreaks();
    void cyrillicAndXmlCharacters();
    void refusedSizeEndsRenderingKeepingText();
    void finishWritesAndOpens();
    void finishWithoutViewerTellsPath();
    void finishCreatesMissingFolder();
    void libreOfficeShowsText();
};

void TestDocx::packageParts()
{
    DocxWordProcessor wp;
    wp.typeText("x");
    const auto parts = unzip(wp.docx());
    QStringList names;
    for (const auto &[name, bytes] : parts) {
        names << name;
        // Reading each part to its end proves that it is well-formed XML, not just that it exists.
        QXmlStreamReader x(bytes);
        while (!x.atEnd())
            x.readNext();
        QVERIFY2(!x.hasError(), qPrintable(name + ": " + x.errorString()));
    }
    // The content types part has to be the first entry, so its position is checked and not only
    // its presence.
    QCOMPARE(names.value(0), QStringLiteral("[Content_Types].xml"));
    for (const char *n : {"_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels", "word/styles.xml"})
        QVERIFY2(names.contains(QLatin1String(n)), n);
    QVERIFY(DocxWordProcessor::stylesXml().contains("w:styleId=\"Normal\""));
}

void TestDocx::formattingRuns()
{
    DocxWordProcessor wp;
    QCOMPARE(wp.fontSize(), 12.0);
    wp.setFontName("Times New Roman");
    wp.typeText("обычный ");
    // In these calls -2 switches bold or italic on and 0 switches it off, while underline is
    // switched on with 1.
    wp.setFontBold(-2);
    wp.typeText("жир");
    wp.typeText("ный");
    wp.setFontBold(0);
    wp.setFontItalic(-2);
    wp.setFontUnderline(1);
    wp.setFontSize(14);
    QCOMPARE(wp.fontSize(), 14.0);
    wp.typeText("курсив");
    wp.setFontSize(10.5);
    wp.setFontItalic(0);
    wp.setFontUnderline(0);
    wp.typeText("мелко");

    const QList<Para> doc = readBack(wp);
    QCOMPARE(doc.size(), 1);
    const QList<Run> &r = doc[0].runs;
    // Six pieces of formatting history, but four runs: "жир" and "ный" are typed with the same
    // formatting and must merge into one.
    QCOMPARE(r.size(), 4);
    QCOMPARE(r[0].text, "обычный ");
    QVERIFY(!r[0].bold && !r[0].italic && r[0].underline.isEmpty());
    QCOMPARE(r[0].font, "Times New Roman");
    // Sizes are doubled in the file: 12 gives 24, 14 gives 28 and 10.5 gives 21, so the half point
    // is kept.
    QCOMPARE(r[0].halfPoints, 24);
    QCOMPARE(r[1].text, "жирный");
    QVERIFY(r[1].bold && !r[1].italic);
    QCOMPARE(r[2].text, "курсив");
    QVERIFY(!r[2].bold && r[2].italic);
    QCOMPARE(r[2].underline, "single");
    QCOMPARE(r[2].halfPoints, 28);
    QCOMPARE(r[3].text, "мелко");
    QVERIFY(!r[3].italic && r[3].underline.isEmpty());
    QCOMPARE(r[3].halfPoints, 21);
}

void TestDocx::alignmentPerParagraph()
{
    DocxWordProcessor wp;
    wp.setLineSpacingRule(0);
    wp.setSpaceBefore(0);
    wp.setSpaceAfter(0);
    wp.typeText("a\r");
    // Set after the first break, so it applies to b and leaves a as it was. The paragraph of c
    // inherits it until the next call.
    wp.setAlignment(1);
    wp.typeText("b\r\nc"); // one paragraph break, not two
    wp.setAlignment(0);    // acts on c, the paragraph holding the insertion point
    wp.typeText("\nd");

    const QList<Para> doc = readBack(wp);
    QCOMPARE(doc.size(), 4);
    QStringList texts, aligns;
    for (const Para &p : doc)
        texts << p.text(), aligns << p.align;
    QCOMPARE(texts, (QStringList{"a", "b", "c", "d"}));
    // The first paragraph has no alignment element, as none was ever set for it. The last one
    // inherits the explicit "left" from c.
    QCOMPARE(aligns, (QStringList{"", "center", "left", "left"}));
    for (const Para &p : doc) {
        QCOMPARE(p.before, "0");
        QCOMPARE(p.after, "0");
        // Line spacing is counted in 240ths of a line, so 240 is single spacing. All four
        // paragraphs carry the values set before typing began.
        QCOMPARE(p.line, "240");
    }
}

void TestDocx::pageBreaks()
{
    DocxWordProcessor wp;
    // Both works go into one processor, and the second continues where the first stopped. Each
    // page break also starts a new paragraph, so two works give three paragraphs, the last one
    // empty.
    RenderWork(kWorks + "three.ldx", cp1251::fromUnicode("<центр><название></центр><разрыв>").value(), wp);
    RenderWork(kWorks + "bare.ldx", cp1251::fromUnicode("<название><разрыв>").value(), wp);
    const QList<Para> doc = readBack(wp);
    QCOMPARE(doc.size(), 3);
    QCOMPARE(doc[0].text(), "Свойства льда\f");
    QCOMPARE(doc[0].align, "left"); // centre ended inside the title's paragraph
    QCOMPARE(doc[1].text(), "Без авторов\f");
    QCOMPARE(doc[2].text(), "");
}

void TestDocx::cyrillicAndXmlCharacters()
{
    DocxWordProcessor wp;
    wp.typeText("  Ёлка & <ель> \"ё\"\tконец  ");
    // XML 1.0 doesn't allow this control character even in escaped form, so it is dropped and the
    // text around it stays.
    wp.typeText(QString(QChar(0x01)) + "без управляющих");
    // A font name is an attribute; a character outside the basic plane is a surrogate pair,
    // and half of one cannot be written and gives the replacement character.
    wp.setFontName("A&B \"<x>\"");
    wp.typeText(QString::fromUtf8(" \U0001F600") + QChar(0xD800) + "!");
    const QList<Para> doc = readBack(wp);
    QCOMPARE(doc.size(), 1);
    QCOMPARE(doc[0].text(), QString::fromUtf8("  Ёлка & <ель> \"ё\"\tконец  без управляющих \U0001F600\uFFFD!"));
    // The parser above keeps all spaces anyway, so the attribute is checked separately: without it
    // a word processor may drop spaces at the ends of a run.
    QVERIFY(wp.documentXml().contains("xml:space=\"preserve\""));
}

void TestDocx::refusedSizeEndsRenderingKeepingText()
{
    DocxWordProcessor wp;
    // Size 0 is refused with an Error in the middle of rendering. What was typed before it must
    // remain a readable document, and "после" must not appear.
    QVERIFY_THROWS_EXCEPTION(Error, RenderWork(kWorks + "three.ldx", cp1251::fromUnicode("до<шрифт=0>после").value(), wp));
    const QList<Para> doc = readBack(wp);
    QCOMPARE(doc.size(), 1);
    QCOMPARE(doc[0].text(), "до");
}

void TestDocx::finishWritesAndOpens()
{
    QTemporaryDir dir;
    test::FakeLauncher launcher;
    test::FakePrompter prompter;
    DocxWordProcessorFactory factory(launcher, prompter, dir.path() + '/');
    // A fixed clock makes the file name predictable and gives both exports the same second, which
    // forces the second one to take the suffix (2).
    factory.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2)); };

    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<WordProcessor> wp = factory.start();
        wp->addDocument();
        wp->setVisible(true);
        wp->typeText("Работа");
        factory.finish(*wp);
    }
    const QString first = dir.path() + "/Люмо — экспорт 2024-03-05 09-07-02.docx";
    const QString second = dir.path() + "/Люмо — экспорт 2024-03-05 09-07-02 (2).docx";
    QCOMPARE(launcher.calls.size(), 2);
    QCOMPARE(launcher.calls[0].path, first);
    QCOMPARE(launcher.calls[1].path, second);
    QVERIFY(prompter.calls.isEmpty());
    QFile f(first);
    QVERIFY(f.open(QIODevice::ReadOnly));
    bool found = false;
    // found stays false if the main part is missing, and value(0) gives an empty paragraph when
    // parsing fails, so both cases end in a failed check instead of a crash.
    for (const auto &[name, bytes] : unzip(f.readAll()))
        if (name == "word/document.xml")
            found = parse(bytes).value(0).text() == "Работа";
    QVERIFY(found);
}

void TestDocx::finishWithoutViewerTellsPath()
{
    QTemporaryDir dir;
    test::FakeLauncher launcher;
    // The launcher reports that it could not open the file. The document must still be saved, and
    // its path is then available from lastDocument().
    launcher.openResult = false;
    test::FakePrompter prompter;
    DocxWordProcessorFactory factory(launcher, prompter, dir.path() + '/');
    std::unique_ptr<WordProcessor> wp = factory.start();
    factory.finish(*wp);
    // The export's one closing message names the file; finish itself says nothing.
    QVERIFY(prompter.calls.isEmpty());
    QCOMPARE(factory.lastDocument(), factory.lastPath());
    QVERIFY(QFile::exists(factory.lastPath()));
}

void TestDocx::finishCreatesMissingFolder()
{
    QTemporaryDir dir;
    test::FakeLauncher launcher;
    test::FakePrompter prompter;
    // Two levels are missing, so creating only the last folder would not be enough.
    DocxWordProcessorFactory factory(launcher, prompter, dir.path() + "/нет/ещё/");
    std::unique_ptr<WordProcessor> wp = factory.start();
    factory.finish(*wp);
    QVERIFY(factory.lastPath().startsWith(dir.path() + "/нет/ещё/"));
    QVERIFY(QFile::exists(factory.lastPath()));
    QCOMPARE(launcher.calls.size(), 1);
}

void TestDocx::libreOfficeShowsText()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (soffice.isEmpty() || pdftotext.isEmpty())
        QSKIP("soffice or pdftotext is not installed");

    QTemporaryDir dir;
    DocxWordProcessor wp;
    wp.addDocument();
    wp.setFontBold(-2);
    wp.typeText("Секция 1.2\r");
    wp.setFontBold(0);
    RenderWork(kWorks + "three.ldx",
               cp1251::fromUnicode("<центр><шрифт=16><название></шрифт></центр>\r\n<участник><номер>. <фамилия> <имя>\r\n</участник><разрыв>").value(),
               wp);
    const QString docx = dir.filePath("render.docx");
    wp.save(docx);

    QProcess p;
    // A profile inside the temporary directory keeps the conversion apart from the user's settings
    // and from an office that is already running.
    p.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless", "--convert-to", "pdf",
                      "--outdir", dir.path(), docx});
    // The limit is generous because starting with a new profile can take long.
    QVERIFY(p.waitForFinished(180000));
    const QString pdf = dir.filePath("render.pdf");
    // Success is judged by the PDF being there; if it isn't, the converter's error output becomes
    // the failure message.
    QVERIFY2(QFile::exists(pdf), p.readAllStandardError().constData());

    QProcess t;
    // The dash sends the extracted text to standard output, from where it is read below.
    t.start(pdftotext, {pdf, "-"});
    QVERIFY(t.waitForFinished(60000));
    const QString text = QString::fromUtf8(t.readAllStandardOutput());
    // The lines numbered 1 and 3 show that the participant block was repeated with a running
    // number.
    for (const char *s : {"Секция 1.2", "Свойства льда", "1. ИВАНОВ Иван", "3. СИДОРОВА Анна"})
        QVERIFY2(text.contains(QString::fromUtf8(s)), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestDocx)
#include "tst_docx.moc"
