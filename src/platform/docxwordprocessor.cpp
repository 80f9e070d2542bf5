#include "platform/docxwordprocessor.h"

#include "platform/ooxmlpackage.h"
#include "platform/wordlimits.h"
#include "store/errors.h"
#include "store/savefile.h"

#include <QXmlStreamWriter>

#include <cmath>

namespace lumo {
namespace {
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

QString twips(int points) { return QString::number(points * 20); }

void writeRunProperties(QXmlStreamWriter &x, const QString &fontName, bool bold, bool italic, int underline, int halfPoints)
{
    x.writeStartElement(kW, QStringLiteral("rPr"));
    if (!fontName.isEmpty()) {
        x.writeEmptyElement(kW, QStringLiteral("rFonts"));
        x.writeAttribute(kW, QStringLiteral("ascii"), fontName);
        x.writeAttribute(kW, QStringLiteral("hAnsi"), fontName);
        x.writeAttribute(kW, QStringLiteral("cs"), fontName);
    }
    if (bold) {
        x.writeEmptyElement(kW, QStringLiteral("b"));
        x.writeEmptyElement(kW, QStringLiteral("bCs"));
    }
    if (italic) {
        x.writeEmptyElement(kW, QStringLiteral("i"));
        x.writeEmptyElement(kW, QStringLiteral("iCs"));
    }
    x.writeEmptyElement(kW, QStringLiteral("sz"));
    x.writeAttribute(kW, QStringLiteral("val"), QString::number(halfPoints));
    x.writeEmptyElement(kW, QStringLiteral("szCs"));
    x.writeAttribute(kW, QStringLiteral("val"), QString::number(halfPoints));
    if (underline != 0) {
        // Word's underline kinds by their automation numbers; anything else is single.
        QString kind = QStringLiteral("single");
        switch (underline) {
        case 2: kind = QStringLiteral("words"); break;
        case 3: kind = QStringLiteral("double"); break;
        case 4: kind = QStringLiteral("dotted"); break;
        case 6: kind = QStringLiteral("thick"); break;
        case 7: kind = QStringLiteral("dash"); break;
        case 11: kind = QStringLiteral("wave"); break;
        default: break;
        }
        x.writeEmptyElement(kW, QStringLiteral("u"));
        x.writeAttribute(kW, QStringLiteral("val"), kind);
    }
    x.writeEndElement();
}

// XML 1.0 cannot carry most control characters; Word would not show them either.
bool isWritable(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x20)
        return u == '\t' || u == '\v' || u == '\f';
    return u != 0xFFFE && u != 0xFFFF;
}
} // namespace

DocxWordProcessor::DocxWordProcessor()
{
    m_paragraphs.append(Paragraph{});
}

void DocxWordProcessor::addDocument()
{
    m_paragraphs.clear();
    m_paragraphs.append(Paragraph{});
    m_format = CharFormat{};
}

void DocxWordProcessor::setVisible(bool value) { m_visible = value; }

void DocxWordProcessor::newParagraph()
{
    current().mark = m_format;
    Paragraph next;
    next.format = current().format;
    m_paragraphs.append(next);
}

void DocxWordProcessor::append(QChar c)
{
    Paragraph &p = current();
    if (p.runs.isEmpty() || !(p.runs.last().format == m_format))
        p.runs.append(Run{m_format, QString()});
    p.runs.last().text += c;
}

void DocxWordProcessor::typeText(const QString &text)
{
    wordlimits::splitTyped(
        text,
        [this](QChar c) {
            if (isWritable(c))
                append(c);
        },
        [this] { newParagraph(); });
}

// Word puts the text after a page break into a paragraph of its own on the new page.
void DocxWordProcessor::insertBreak()
{
    append(QLatin1Char('\f'));
    newParagraph();
}

void DocxWordProcessor::setFontName(const QString &name)
{
    wordlimits::checkFontName(name);
    m_format.fontName = name;
}

void DocxWordProcessor::setFontBold(int value) { m_format.bold = value != 0; }
void DocxWordProcessor::setFontItalic(int value) { m_format.italic = value != 0; }
void DocxWordProcessor::setFontUnderline(int value) { m_format.underline = value; }

double DocxWordProcessor::fontSize() { return m_format.halfPoints / 2.0; }

void DocxWordProcessor::setFontSize(double points)
{
    wordlimits::checkFontSize(points);
    // Word keeps sizes in half points.
    m_format.halfPoints = int(std::lround(points * 2));
}

void DocxWordProcessor::setLineSpacingRule(int rule)
{
    wordlimits::checkLineSpacingRule(rule);
    current().format.lineRule = rule;
}

void DocxWordProcessor::setAlignment(int value)
{
    wordlimits::checkAlignment(value);
    current().format.alignment = value;
}

void DocxWordProcessor::setSpaceBefore(int points)
{
    wordlimits::checkSpaceBefore(points);
    current().format.spaceBefore = points;
}

void DocxWordProcessor::setSpaceAfter(int points)
{
    wordlimits::checkSpaceAfter(points);
    current().format.spaceAfter = points;
}

QByteArray DocxWordProcessor::documentXml() const
{
    QByteArray out;
    out.reserve(4096 + m_paragraphs.size() * 256);
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(kW, QStringLiteral("w"));
    x.writeStartElement(kW, QStringLiteral("document"));
    x.writeStartElement(kW, QStringLiteral("body"));

    for (qsizetype pi = 0; pi < m_paragraphs.size(); ++pi) {
        const Paragraph &p = m_paragraphs.at(pi);
        const bool last = pi + 1 == m_paragraphs.size();
        const CharFormat &mark = last ? m_format : p.mark;
        x.writeStartElement(kW, QStringLiteral("p"));
        x.writeStartElement(kW, QStringLiteral("pPr"));
        const ParaFormat &f = p.format;
        if (f.spaceBefore >= 0 || f.spaceAfter >= 0 || f.lineRule >= 0) {
            x.writeEmptyElement(kW, QStringLiteral("spacing"));
            if (f.spaceBefore >= 0)
                x.writeAttribute(kW, QStringLiteral("before"), twips(f.spaceBefore));
            if (f.spaceAfter >= 0)
                x.writeAttribute(kW, QStringLiteral("after"), twips(f.spaceAfter));
            if (f.lineRule >= 0) {
                x.writeAttribute(kW, QStringLiteral("line"), QString::number(240 + 120 * f.lineRule));
                x.writeAttribute(kW, QStringLiteral("lineRule"), QStringLiteral("auto"));
            }
        }
        if (f.alignment >= 0) {
            static const char *const kinds[] = {"left", "center", "right", "both"};
            x.writeEmptyElement(kW, QStringLiteral("jc"));
            x.writeAttribute(kW, QStringLiteral("val"), QLatin1String(kinds[f.alignment]));
        }
        writeRunProperties(x, mark.fontName, mark.bold, mark.italic, mark.underline, mark.halfPoints);
        x.writeEndElement(); // pPr

        for (const Run &r : p.runs) {
            x.writeStartElement(kW, QStringLiteral("r"));
            writeRunProperties(x, r.format.fontName, r.format.bold, r.format.italic, r.format.underline, r.format.halfPoints);
            QString pending;
            const auto flush = [&] {
                if (pending.isEmpty())
                    return;
                x.writeStartElement(kW, QStringLiteral("t"));
                x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                x.writeCharacters(pending);
                x.writeEndElement();
                pending.clear();
            };
            for (const QChar c : r.text) {
                if (c == QLatin1Char('\t')) {
                    flush();
                    x.writeEmptyElement(kW, QStringLiteral("tab"));
                } else if (c == QLatin1Char('\v')) {
                    flush();
                    x.writeEmptyElement(kW, QStringLiteral("br"));
                } else if (c == QLatin1Char('\f')) {
                    flush();
                    x.writeEmptyElement(kW, QStringLiteral("br"));
                    x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("page"));
                } else {
                    pending += c;
                }
            }
            flush();
            x.writeEndElement(); // r
        }
        x.writeEndElement(); // p
    }

    // A4 with the margins Russian documents use.
    x.writeStartElement(kW, QStringLiteral("sectPr"));
    x.writeEmptyElement(kW, QStringLiteral("pgSz"));
    x.writeAttribute(kW, QStringLiteral("w"), QStringLiteral("11906"));
    x.writeAttribute(kW, QStringLiteral("h"), QStringLiteral("16838"));
    x.writeEmptyElement(kW, QStringLiteral("pgMar"));
    x.writeAttribute(kW, QStringLiteral("top"), QStringLiteral("1134"));
    x.writeAttribute(kW, QStringLiteral("right"), QStringLiteral("850"));
    x.writeAttribute(kW, QStringLiteral("bottom"), QStringLiteral("1134"));
    x.writeAttribute(kW, QStringLiteral("left"), QStringLiteral("1701"));
    x.writeAttribute(kW, QStringLiteral("header"), QStringLiteral("708"));
    x.writeAttribute(kW, QStringLiteral("footer"), QStringLiteral("708"));
    x.writeAttribute(kW, QStringLiteral("gutter"), QStringLiteral("0"));
    x.writeEndElement(); // sectPr

    x.writeEndElement(); // body
    x.writeEndElement(); // document
    x.writeEndDocument();
    return out;
}

// A new Word document's defaults: Calibri 12 pt, 8 pt after a paragraph, 1.08 lines.
QByteArray DocxWordProcessor::stylesXml()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(kW, QStringLiteral("w"));
    x.writeStartElement(kW, QStringLiteral("styles"));
    x.writeStartElement(kW, QStringLiteral("docDefaults"));
    x.writeStartElement(kW, QStringLiteral("rPrDefault"));
    x.writeStartElement(kW, QStringLiteral("rPr"));
    x.writeEmptyElement(kW, QStringLiteral("rFonts"));
    x.writeAttribute(kW, QStringLiteral("ascii"), QStringLiteral("Calibri"));
    x.writeAttribute(kW, QStringLiteral("hAnsi"), QStringLiteral("Calibri"));
    x.writeAttribute(kW, QStringLiteral("cs"), QStringLiteral("Calibri"));
    x.writeAttribute(kW, QStringLiteral("eastAsia"), QStringLiteral("Calibri"));
    x.writeEmptyElement(kW, QStringLiteral("sz"));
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
    x.writeAttribute(kW, QStringLiteral("after"), QStringLiteral("160"));
    x.writeAttribute(kW, QStringLiteral("line"), QStringLiteral("259"));
    x.writeAttribute(kW, QStringLiteral("lineRule"), QStringLiteral("auto"));
    x.writeEndElement(); // pPr
    x.writeEndElement(); // pPrDefault
    x.writeEndElement(); // docDefaults

    x.writeStartElement(kW, QStringLiteral("style"));
    x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("paragraph"));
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
    static const QByteArray packageRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/>"
        "</Relationships>";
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
    SaveWholeFile(path, docx());
}

} // namespace lumo
