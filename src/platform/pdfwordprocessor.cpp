/*
 * Collects word-processor calls as paragraphs made of formatted runs and lays them out as a PDF on
 * request. Typed text goes to the last paragraph in the current character format, while paragraph
 * settings change that paragraph as a whole. pdf() walks the paragraphs from the top, breaks them
 * into lines with QTextLayout and carries one vertical position down the pages. It only reads the
 * model, so it can be called at any point and typing can go on afterwards. save() writes the same
 * bytes to a file.
 */
#include "platform/pdfwordprocessor.h"

#include "platform/wordlimits.h"
#include "store/errors.h"

#include <QBuffer>
#include <QFontInfo>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace lumo {
namespace {

// Device units per point: the writer's 1200 dpi.
constexpr int kResolution = 1200;
constexpr double kUnitsPerPoint = kResolution / 72.0;

// A new Word document (see DocxWordProcessor::stylesXml): 8 pt after a paragraph,
// 1.08 lines; the margins and page of its section.
constexpr double kDefaultSpaceAfter = 8;
// Word counts line spacing in 240ths of a line: 259 / 240 is about 1.08.
constexpr double kDefaultLineFactor = 259.0 / 240.0;
constexpr double kTabStop = 35.4; // Word's default tab stops, 1.25 cm
// Left, top, right, bottom in twentieths of a point: 1701 / 20 = 85.05 pt, about 30 mm.
const QMarginsF kMarginsTwips(1701, 1134, 850, 1134);

// Of the control characters below 0x20, the tab and the line break '\v' may enter the text.
bool isWritable(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x20)
        return u == '\t' || u == '\v';
    return u != 0xFFFE && u != 0xFFFF;
}

} // namespace

PdfWordProcessor::PdfWordProcessor()
{
    // The list must never be empty, because current() takes its last element without a check.
    m_paragraphs.append(Paragraph{});
}

void PdfWordProcessor::addDocument()
{
    m_paragraphs.clear();
    m_paragraphs.append(Paragraph{});
    m_format = CharFormat{};
}

// There is no window to show, so the call has no effect.
void PdfWordProcessor::setVisible(bool) {}

void PdfWordProcessor::newParagraph()
{
    // The format at the paragraph's end is kept for its mark, which gives an empty paragraph its
    // line height.
    current().mark = m_format;
    Paragraph next;
    // The new paragraph takes over alignment and spacing, but not the page break.
    next.format = current().format;
    m_paragraphs.append(next);
}

void PdfWordProcessor::append(QChar c)
{
    Paragraph &p = current();
    // A run starts where the format differs from the last run's. Format changes with no typing
    // between them leave no empty runs.
    if (p.runs.isEmpty() || !p.runs.last().format.same(m_format))
        p.runs.append(Run{m_format, QString()});
    // QTextLayout breaks a line at LineSeparator without ending the paragraph, which is what '\v'
    // asks for.
    p.runs.last().text += c == QLatin1Char('\v') ? QChar(QChar::LineSeparator) : c;
}

void PdfWordProcessor::typeText(const QString &text)
{
    wordlimits::splitTyped(
        text,
        [this](QChar c) {
            if (isWritable(c))
                append(c);
        },
        [this] { newParagraph(); });
}

// As in Word, the text after a break starts a paragraph of its own on the new page.
void PdfWordProcessor::insertBreak()
{
    current().pageBreakAfter = true;
    newParagraph();
}

// The same refusals as the .docx document, so that both exports stop at the same call.
void PdfWordProcessor::setFontName(const QString &name)
{
    wordlimits::checkFontName(name);
    m_format.fontName = name;
}

void PdfWordProcessor::setFontBold(int value) { m_format.bold = value != 0; }
void PdfWordProcessor::setFontItalic(int value) { m_format.italic = value != 0; }
void PdfWordProcessor::setFontUnderline(int value) { m_format.underline = value != 0; }

double PdfWordProcessor::fontSize() { return m_format.halfPoints / 2.0; }

void PdfWordProcessor::setFontSize(double points)
{
    wordlimits::checkFontSize(points);
    // Sizes are kept in whole half-points: 10.5 is stored as 21, and fontSize() gives 10.5 back.
    m_format.halfPoints = int(std::lround(points * 2));
}

// Applies to the whole current paragraph, including text already typed, and passes on to the
// paragraphs after it. The same holds for the alignment and spacing setters below.
void PdfWordProcessor::setLineSpacingRule(int rule)
{
    wordlimits::checkLineSpacingRule(rule);
    current().format.lineRule = rule;
}

void PdfWordProcessor::setAlignment(int value)
{
    wordlimits::checkAlignment(value);
    current().format.alignment = value;
}

void PdfWordProcessor::setSpaceBefore(int points)
{
    wordlimits::checkSpaceBefore(points);
    current().format.spaceBefore = points;
}

void PdfWordProcessor::setSpaceAfter(int points)
{
    wordlimits::checkSpaceAfter(points);
    current().format.spaceAfter = points;
}

QString PdfWordProcessor::pdfFamily(const QString &fontName)
{
    const QString name = fontName.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("Calibri"), Qt::CaseInsensitive) == 0) {
        // QFontInfo names the font really found, which differs from the one asked for when Carlito
        // is not installed. The answer is looked up once and kept for the life of the program.
        static const bool carlito = QFontInfo(QFont(QStringLiteral("Carlito"))).family() == QLatin1String("Carlito");
        return carlito ? QStringLiteral("Carlito") : QStringLiteral("Liberation Sans");
    }
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (name.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return name;
}

namespace {

QFont fontOf(const QString &family, bool bold, bool italic, bool underline, int halfPoints)
{
    QFont f(family);
    // Pixel sizes in the writer's units keep the layout free of any screen's resolution.
    f.setPixelSize(qMax(1, int(std::lround(halfPoints / 2.0 * kUnitsPerPoint))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

} // namespace

QByteArray PdfWordProcessor::pdf() const
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setCreator(QStringLiteral("Люмо"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsTwips / 20.0,
                                     QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(QStringLiteral("Не удалось начать документ PDF."));
    painter.setPen(Qt::black);

    const double width = writer.width();
    const double height = writer.height();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStop * kUnitsPerPoint);

    QHash<QString, QString> families;
    // Font names repeat from run to run, so their families are remembered for this one rendering.
    const auto family = [&families](const QString &name) {
        auto it = families.find(name);
        if (it == families.end())
            it = families.insert(name, pdfFamily(name));
        return *it;
    };
    const auto font = [&family](const CharFormat &f) {
        return fontOf(family(f.fontName), f.bold, f.italic, f.underline, f.halfPoints);
    };

    double y = 0;
    bool pageHasText = false;
    for (qsizetype pi = 0; pi < m_paragraphs.size(); ++pi) {
        const Paragraph &p = m_paragraphs.at(pi);
        const bool last = pi + 1 == m_paragraphs.size();
        const ParaFormat &pf = p.format;
        QString text;
        QVector<QTextLayout::FormatRange> ranges;
        for (const Run &r : p.runs) {
            QTextLayout::FormatRange range;
            // A range starts where the text so far ends: runs of 2 and 3 characters give 0..1 and
            // 2..4.
            range.start = int(text.size());
            range.length = int(r.text.size());
            range.format.setFont(font(r.format));
            ranges.append(range);
            text += r.text;
        }
        // This font sets the line height of a paragraph without text. The last paragraph has not
        // been ended, so it has no mark yet and the current format stands in.
        QTextLayout layout(text, font(last ? m_format : p.mark));
        // Word's alignments by their automation numbers: left, centred, right, justified.
        static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        // An alignment that was not set is -1, which the bounds turn into 0, left.
        option.setAlignment(alignments[qBound(0, pf.alignment, 3)]);
        layout.setTextOption(option);
        layout.setFormats(ranges);
        layout.setCacheEnabled(true);
        QList<QTextLine> lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            lines.append(line);
        }
        layout.endLayout();

        // Rules 0, 1 and 2 give 1, 1.5 and 2 lines; a negative rule means not set.
        const double factor = pf.lineRule < 0 ? kDefaultLineFactor : 1.0 + 0.5 * pf.lineRule;
        // Word drops the space before a paragraph at the top of a page.
        if (pageHasText)
            y += qMax(0, pf.spaceBefore) * kUnitsPerPoint;
        for (const QTextLine &line : std::as_const(lines)) {
            const double h = line.height() * factor;
            // The line's own height decides whether it fits, so the extra line spacing may hang
            // over the bottom edge. On a page without text the line is drawn however tall it is,
            // since a new page would not give it more room.
            if (pageHasText && y + line.height() > height) {
                writer.newPage();
                y = 0;
            }
            // Subtracting the layout's own position leaves y alone to place the line.
            line.draw(&painter, QPointF(0, y) - line.position());
            y += h;
            pageHasText = true;
        }
        // Zero counts as set and gives no gap. A gap reaching past the page's bottom is not
        // carried over, as the next line then starts a new page at 0.
        y += (pf.spaceAfter < 0 ? kDefaultSpaceAfter : pf.spaceAfter) * kUnitsPerPoint;
        if (p.pageBreakAfter) {
            writer.newPage();
            y = 0;
            pageHasText = false;
        }
    }
    // Ending the painter writes the closing part of the PDF, so out is complete only after this.
    if (!painter.end())
        throw Error(QStringLiteral("Не удалось закончить документ PDF."));
    return out;
}

void PdfWordProcessor::save(const QString &path) const
{
    // The PDF is made before the file is opened, so a failure to make it leaves the file
    // untouched.
    const QByteArray bytes = pdf();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw IoError::cannotWrite(path);
    // QSaveFile writes to a temporary file, and commit() puts it in place of the old one. Leaving
    // before that keeps the old file.
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw IoError::cannotWrite(path);
}

} // namespace lumo
