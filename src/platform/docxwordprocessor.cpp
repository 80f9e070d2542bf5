/*
 * Builds a Word document in memory and turns it into the bytes of a .docx package. Typing and
 * formatting calls change a list of paragraphs made of runs, plus a current character format that
 * later text picks up. XML is made on demand: docx() renders the paragraphs, adds the styles and
 * the fixed linking parts, and zips them. Call order matters: a character format leaves earlier
 * text as it was, while a paragraph setting covers the whole last paragraph and is copied into
 * those that follow.
 */
#include "platform/docxwordprocessor.h"

#include "platform/ooxmlpackage.h"
#include "platform/wordlimits.h"
#include "store/errors.h"
#include "store/savefile.h"
#include "store/workpool.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumo {
namespace {
// Used by stylesXml(); documentXml() spells the same namespace out in its own literal, so the two
// must stay equal.
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// XML 1.0 cannot carry most control characters; Word would not show them either.
bool isWritable(QChar c)
{
    const ushort u = c.unicode();
    // These three pass because writeParagraph turns them into elements, so they do not reach the
    // XML as characters.
    if (u < 0x20)
        return u == '\t' || u == '\v' || u == '\f';
    // XML 1.0 forbids these two code units. Surrogates pass here, and escaped() deals with
    // unpaired ones.
    return u != 0xFFFE && u != 0xFFFF;
}
} // namespace

// The document's XML written straight into bytes: the stream writer spent most of an
// export's time converting and escaping one short piece at a time.
struct DocxWordProcessor::XmlText
{
    // Held by reference, so the target must outlive this object.
    QByteArray &out;

    explicit XmlText(QByteArray &target) : out(target) {}

    // The lead carries everything up to the opening quote, as in ' w:after="'; the closing quote
    // is added here, and the caller closes the element.
    void attribute(const char *lead, int value)
    {
        out += lead;
        out += QByteArray::number(value);
        out += '"';
    }

    // UTF-8 of [c, e) with what XML escapes; in an attribute also the line ends and tabs.
    void escaped(const QChar *c, const QChar *e, bool inAttribute)
    {
        // Text is appended after what is already there: the buffer grows to the worst case, is
        // filled through a raw pointer, and is cut back at the end. For "<a" that is 12 bytes of
        // room and 5 used.
        const qsizetype start = out.size();
        // At most six bytes for one character ("&quot;", "&#13;"; a pair of surrogates gives four).
        out.resize(start + 6 * (e - c));
        char *o = out.data() + start;
        for (; c < e; ++c) {
            const char16_t u = c->unicode();
            if (u < 0x80) {
                const char *entity = nullptr;
                switch (u) {
                case '<': entity = "&lt;"; break;
                case '>': entity = "&gt;"; break;
                case '&': entity = "&amp;"; break;
                case '"': entity = "&quot;"; break;
                // A parser turns raw line ends and tabs inside an attribute into spaces, so there
                // they need character references; in element text they can stand as they are.
                case '\r': entity = inAttribute ? "&#13;" : nullptr; break;
                case '\n': entity = inAttribute ? "&#10;" : nullptr; break;
                case '\t': entity = inAttribute ? "&#9;" : nullptr; break;
                default: break;
                }
                if (entity) {
                    while (*entity)
                        *o++ = *entity++;
                } else {
                    *o++ = char(u);
                }
            } else if (u < 0x800) {
                *o++ = char(0xC0 | (u >> 6));
                *o++ = char(0x80 | (u & 0x3F));
            } else if (QChar::isHighSurrogate(u) && c + 1 < e && QChar::isLowSurrogate(c[1].unicode())) {
                // Both halves make one code point and four bytes: D83D DE00 is U+1F600, written F0
                // 9F 98 80.
                const char32_t v = QChar::surrogateToUcs4(u, c[1].unicode());
                // Consumes the low half; otherwise the next round would take it for a lone
                // surrogate and add a replacement character.
                ++c;
                *o++ = char(0xF0 | (v >> 18));
                *o++ = char(0x80 | ((v >> 12) & 0x3F));
                *o++ = char(0x80 | ((v >> 6) & 0x3F));
                *o++ = char(0x80 | (v & 0x3F));
            } else {
                // A lone surrogate has no UTF-8: the replacement character stands in.
                const char32_t v = QChar::isSurrogate(u) ? 0xFFFD : u;
                *o++ = char(0xE0 | (v >> 12));
                *o++ = char(0x80 | ((v >> 6) & 0x3F));
                *o++ = char(0x80 | (v & 0x3F));
            }
        }
        // Drops the unused room, so that the next append follows directly on the last byte
        // written.
        out.resize(o - out.constData());
    }
};

DocxWordProcessor::DocxWordProcessor()
{
    // current() takes the last element of the list, so there has to be a paragraph from the start.
    m_paragraphs.append(Paragraph{});
}

void DocxWordProcessor::addDocument()
{
    // Text and both kinds of formatting start afresh, with one empty paragraph kept for current().
    // The visibility flag is left alone.
    m_paragraphs.clear();
    m_paragraphs.append(Paragraph{});
    m_format = CharFormat{};
}

// Just a flag for isVisible(); it has no effect on the document written.
void DocxWordProcessor::setVisible(bool value) { m_visible = value; }

void DocxWordProcessor::newParagraph()
{
    // The format in force when a paragraph ends becomes its mark's format. The last paragraph has
    // not ended yet, so documentXml() uses m_format for it instead.
    current().mark = m_format;
    Paragraph next;
    // Taken before the append, after which current() would already be the new paragraph.
    next.format = current().format;
    m_paragraphs.append(next);
}

void DocxWordProcessor::append(const QString &text)
{
    Paragraph &p = current();
    // A new run starts only when text arrives in a different format. Switching bold on and off
    // again with nothing typed between therefore leaves a single run.
    if (p.runs.isEmpty() || !(p.runs.last().format == m_format))
        p.runs.append(Run{m_format, QString()});
    p.runs.last().text += text;
}

void DocxWordProcessor::typeText(const QString &text)
{
    // A run grows by pieces, not by characters: one comparison of the format per piece.
    QString piece;
    // Skipping empty pieces keeps empty runs out of the paragraph, for instance at two paragraph
    // ends in a row.
    const auto flush = [&] {
        if (!piece.isEmpty())
            append(piece);
        piece.clear();
    };
    wordlimits::splitTyped(
        text,
        [&piece](QChar c) {
            if (isWritable(c))
                piece += c;
        },
        [&] {
            // The collected text belongs to the paragraph being ended, so it must be stored before
            // the new one becomes current.
            flush();
            newParagraph();
        });
    // Stores what follows the last paragraph end, or the whole text when there was none.
    flush();
}

// Word puts the text after a page break into a paragraph of its own on the new page.
void DocxWordProcessor::insertBreak()
{
    // The break is kept as a character in the run, and writeParagraph later writes it as a page
    // break element.
    append(QString(QLatin1Char('\f')));
    newParagraph();
}

void DocxWordProcessor::setFontName(const QString &name)
{
    // Checked before the assignment, here and in the other checked setters, so a check that throws
    // leaves the format unchanged.
    wordlimits::checkFontName(name);
    m_format.fontName = name;
}

// Any nonzero number counts as on, including Word's -1 for true.
void DocxWordProcessor::setFontBold(int value) { m_format.bold = value != 0; }
void DocxWordProcessor::setFontItalic(int value) { m_format.italic = value != 0; }
// The number is kept whole because writeRunProperties chooses the kind of line by it.
void DocxWordProcessor::setFontUnderline(int value) { m_format.underline = value; }

double DocxWordProcessor::fontSize() { return m_format.halfPoints / 2.0; }

// The size is rounded to the nearest half point: 10.3 gives 20.6, stored as 21, and fontSize()
// then returns 10.5.
void DocxWordProcessor::setFontSize(double points)
{
    wordlimits::checkFontSize(points);
    // Word keeps sizes in half points.
    m_format.halfPoints = int(std::lround(points * 2));
}

void DocxWordProcessor::setLineSpacingRule(int rule)
{
    wordlimits::checkLineSpacingRule(rule);
    // Stored as a number from which writeParagraph computes the spacing: 0 gives 240, 1 gives 360
    // and 2 gives 480, that is single, one and a half and double.
    current().format.lineRule = rule;
}

void DocxWordProcessor::setAlignment(int value)
{
    wordlimits::checkAlignment(value);
    // writeParagraph uses this as an index into four names, so a stored value has to lie within 0
    // to 3.
    current().format.alignment = value;
}

void DocxWordProcessor::setSpaceBefore(int points)
{
    wordlimits::checkSpaceBefore(points);
    // Zero is a real setting, written out to override the style; only a negative value means
    // unset.
    current().format.spaceBefore = points;
}

void DocxWordProcessor::setSpaceAfter(int points)
{
    wordlimits::checkSpaceAfter(points);
    current().format.spaceAfter = points;
}

QByteArray DocxWordProcessor::documentXml() const
{
    // The paragraphs are written in slices on the work threads and joined in order: the
    // text is the same whatever the number of threads.
    constexpr qsizetype kSlice = 1024;
    const qsizetype count = m_paragraphs.size();
    // Rounded up so that a partial slice counts: 2500 paragraphs make 3 slices, the last one
    // holding 452.
    const int slices = int((count + kSlice - 1) / kSlice);
    // Sized before the work starts, so each slice fills its own element and the threads share no
    // output buffer.
    std::vector<QByteArray> parts(static_cast<size_t>(slices));
    forEachWork(slices, [&](int k) {
        XmlText x(parts[size_t(k)]);
        const qsizetype first = k * kSlice;
        const qsizetype end = std::min(count, first + kSlice);
        // A guess at the size per paragraph that saves reallocations; longer text still fits, as
        // the array grows.
        x.out.reserve((end - first) * 600);
        for (qsizetype pi = first; pi < end; ++pi)
            writeParagraph(x, m_paragraphs.at(pi), pi + 1 == count ? m_format : m_paragraphs.at(pi).mark);
    });

    QByteArray out;
    qsizetype total = 1024;
    // Added to an allowance for the fixed head and tail, so that joining the parts should need one
    // allocation.
    for (const QByteArray &part : parts)
        total += part.size();
    out.reserve(total);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    // Joined by slice index, whichever slice was finished first.
    for (const QByteArray &part : parts)
        out += part;
    // A4 with the margins Russian documents use.
    out += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"850\" "
           "w:bottom=\"1134\" w:left=\"1701\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>"
           "</w:body></w:document>\n";
    return out;
}

void DocxWordProcessor::writeParagraph(XmlText &x, const Paragraph &p, const CharFormat &mark)
{
    // The schema fixes the order of the properties: spacing, then alignment, then the mark's
    // formatting, all ahead of the runs.
    x.out += "<w:p><w:pPr>";
    const ParaFormat &f = p.format;
    if (f.spaceBefore >= 0 || f.spaceAfter >= 0 || f.lineRule >= 0) {
        x.out += "<w:spacing";
        // Spacing is measured in twentieths of a point, so 6 points become 120.
        if (f.spaceBefore >= 0)
            x.attribute(" w:before=\"", f.spaceBefore * 20);
        if (f.spaceAfter >= 0)
            x.attribute(" w:after=\"", f.spaceAfter * 20);
        if (f.lineRule >= 0) {
            // Under the "auto" rule the value counts 240ths of a line.
            x.attribute(" w:line=\"", 240 + 120 * f.lineRule);
            x.out += " w:lineRule=\"auto\"";
        }
        x.out += "/>";
    }
    if (f.alignment >= 0) {
        static const char *const kinds[] = {"left", "center", "right", "both"};
        x.out += "<w:jc w:val=\"";
        x.out += kinds[f.alignment];
        x.out += "\"/>";
    }
    // Inside the paragraph properties this formats the paragraph mark, which gives an empty
    // paragraph its height.
    writeRunProperties(x, mark);
    x.out += "</w:pPr>";

    for (const Run &r : p.runs) {
        x.out += "<w:r>";
        writeRunProperties(x, r.format);
        const QChar *c = r.text.constData();
        const QChar *const e = c + r.text.size();
        // Cuts the run's text at the special characters: "a\tb" becomes a text element, a tab
        // element and another text element.
        while (c < e) {
            const QChar *stop = c;
            while (stop < e && *stop != QLatin1Char('\t') && *stop != QLatin1Char('\v') && *stop != QLatin1Char('\f'))
                ++stop;
            // Nothing lies between two neighbouring special characters, so no empty text element
            // is written.
            if (stop > c) {
                // Without the attribute, spaces at the ends of the piece could be lost on reading.
                x.out += "<w:t xml:space=\"preserve\">";
                x.escaped(c, stop, false);
                x.out += "</w:t>";
            }
            // The text ended without a special character, so there is nothing at stop to read.
            if (stop == e)
                break;
            if (*stop == QLatin1Char('\t'))
                x.out += "<w:tab/>";
            else if (*stop == QLatin1Char('\v'))
                x.out += "<w:br/>";
            else
                x.out += "<w:br w:type=\"page\"/>";
            c = stop + 1;
        }
        x.out += "</w:r>";
    }
    x.out += "</w:p>";
}

// The elements follow the schema's order: font, bold, italic, size, underline. Bold and italic
// write nothing when off, which works because stylesXml() turns neither on.
void DocxWordProcessor::writeRunProperties(XmlText &x, const CharFormat &f)
{
    x.out += "<w:rPr>";
    if (!f.fontName.isEmpty()) {
        const QChar *name = f.fontName.constData();
        const QChar *const end = name + f.fontName.size();
        // Each later piece first closes the quote of the attribute before it, and the text after
        // the loop closes the last one.
        for (const char *a : {"<w:rFonts w:ascii=\"", "\" w:hAnsi=\"", "\" w:cs=\""}) {
            x.out += a;
            x.escaped(name, end, true);
        }
        x.out += "\"/>";
    }
    if (f.bold)
        x.out += "<w:b/><w:bCs/>";
    if (f.italic)
        x.out += "<w:i/><w:iCs/>";
    // Written even when equal to the default; the second element sets the same size for complex
    // scripts.
    x.attribute("<w:sz w:val=\"", f.halfPoints);
    x.out += "/>";
    x.attribute("<w:szCs w:val=\"", f.halfPoints);
    x.out += "/>";
    // Zero means no underline and writes no element, while 1 takes the default kind below.
    if (f.underline != 0) {
        // Word's underline kinds by their automation numbers; anything else is single.
        const char *kind = "single";
        switch (f.underline) {
        case 2: kind = "words"; break;
        case 3: kind = "double"; break;
        case 4: kind = "dotted"; break;
        case 6: kind = "thick"; break;
        case 7: kind = "dash"; break;
        case 11: kind = "wave"; break;
        default: break;
        }
        x.out += "<w:u w:val=\"";
        x.out += kind;
        x.out += "\"/>";
    }
    x.out += "</w:rPr>";
}

// A new Word document's defaults: Calibri 12 pt, 8 pt after a paragraph, 1.08 lines.
QByteArray DocxWordProcessor::stylesXml()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    // Bound before the first element, so the names below get the prefix "w" instead of a generated
    // one.
    x.writeNamespace(kW, QStringLiteral("w"));
    x.writeStartElement(kW, QStringLiteral("styles"));
    x.writeStartElement(kW, QStringLiteral("docDefaults"));
    x.writeStartElement(kW, QStringLiteral("rPrDefault"));
    x.writeStartElement(kW, QStringLiteral("rPr"));
    // The attributes written next still belong to this empty element; the following element closes
    // it.
    x.writeEmptyElement(kW, QStringLiteral("rFonts"));
    x.writeAttribute(kW, QStringLiteral("ascii"), QStringLiteral("Calibri"));
    x.writeAttribute(kW, QStringLiteral("hAnsi"), QStringLiteral("Calibri"));
    x.writeAttribute(kW, QStringLiteral("cs"), QStringLiteral("Calibri"));
    x.writeAttribute(kW, QStringLiteral("eastAsia"), QStringLiteral("Calibri"));
    x.writeEmptyElement(kW, QStringLiteral("sz"));
    // 24 half points are 12 points, the same as the initial CharFormat, so fontSize() agrees with
    // the style before any size is set.
    x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("24"));
    x.writeEmptyElement(kW, QStringLiteral("szCs"));
    x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("24"));
    x.writeEmptyElement(kW, QStringLiteral("lang"));
    x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("ru-RU"));
    x.writeEndElement(); // rPr
    x.writeEndElement(); // rPrDefault
    x.writeStartElement(kW, QStringLiteral("pPrDefault"));
    x.writeStartElement(kW, QStringLiteral("pPr"));
    x.writeEmptyElement(kW, QStringLiteral("spacing"));
    // In twentieths of a point, 160 is 8 points; the line value 259 / 240 gives about 1.08.
    x.writeAttribute(kW, QStringLiteral("after"), QStringLiteral("160"));
    x.writeAttribute(kW, QStringLiteral("line"), QStringLiteral("259"));
    x.writeAttribute(kW, QStringLiteral("lineRule"), QStringLiteral("auto"));
    x.writeEndElement(); // pPr
    x.writeEndElement(); // pPrDefault
    x.writeEndElement(); // docDefaults

    x.writeStartElement(kW, QStringLiteral("style"));
    x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("paragraph"));
    // Paragraphs are written without a style name, so they fall to the style marked as default.
    x.writeAttribute(kW, QStringLiteral("default"), QStringLiteral("1"));
    x.writeAttribute(kW, QStringLiteral("styleId"), QStringLiteral("Normal"));
    x.writeEmptyElement(kW, QStringLiteral("name"));
    x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("Normal"));
    x.writeEmptyElement(kW, QStringLiteral("qFormat"));
    x.writeEndElement(); // style
    x.writeEndElement(); // styles
    x.writeEndDocument();
    return out;
}

QByteArray DocxWordProcessor::docx() const
{
    // The part names here must match those added to the package below, with a leading slash.
    static const QByteArray contentTypes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "</Types>";
    // Leads a reader from the package root to the main document.
    static const QByteArray packageRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/>"
        "</Relationships>";
    // The target is relative to the folder of document.xml, hence no "word/" in front.
    static const QByteArray documentRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "</Relationships>";

    OoxmlPackage package;
    package.add(QStringLiteral("[Content_Types].xml"), contentTypes);
    package.add(QStringLiteral("_rels/.rels"), packageRels);
    package.add(QStringLiteral("word/document.xml"), documentXml());
    package.add(QStringLiteral("word/_rels/document.xml.rels"), documentRels);
    package.add(QStringLiteral("word/styles.xml"), stylesXml());
    return package.zip();
}

void DocxWordProcessor::save(const QString &path) const
{
    // The package is complete before the file is touched, so a failure while building it leaves an
    // existing file as it was.
    saveWholeFile(path, docx());
}

} // namespace lumo
