/*
 * Draws word processor calls into a QTextDocument. The font setters only change m_format, which
 * typeText applies to the text it inserts afterwards, while alignment acts at once on the
 * paragraph at the cursor. The constructor starts a document itself, and addDocument clears
 * everything for a new run.
 */
#include "documents/previewwordprocessor.h"

#include <QTextBlockFormat>
#include <QTextDocument>

namespace lumo {

PreviewWordProcessor::PreviewWordProcessor(QTextDocument &document) : m_document(document), m_cursor(&document)
{
    addDocument();
}

void PreviewWordProcessor::addDocument()
{
    m_document.clear();
    m_cursor = QTextCursor(&m_document);
    m_format = QTextCharFormat();
    m_format.setFontPointSize(12); // a new document's size, as in the word processor
    m_cursor.setCharFormat(m_format);
}

void PreviewWordProcessor::typeText(const QString &text)
{
    // Pairs are reduced first, or each "\r\n" would count as two breaks. "a\r\nb" gives two
    // paragraphs, and a closing "\r" leaves an empty one for the text that follows.
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    normal.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList paragraphs = normal.split(QLatin1Char('\r'));
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            m_cursor.insertBlock(m_cursor.blockFormat(), m_format);
        m_cursor.insertText(paragraphs.at(i), m_format);
    }
}

QString PreviewWordProcessor::breakMark()
{
    return QStringLiteral("——— разрыв страницы ———");
}

void PreviewWordProcessor::insertBreak()
{
    // Both new blocks take over this format, so the alignment goes on after the break, while
    // m_format keeps the grey to the mark alone.
    QTextBlockFormat block = m_cursor.blockFormat();
    QTextCharFormat mark;
    mark.setForeground(Qt::gray);
    m_cursor.insertBlock(block, mark);
    m_cursor.insertText(breakMark(), mark);
    m_cursor.insertBlock(block, m_format);
}

void PreviewWordProcessor::setFontName(const QString &name)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    m_format.setFontFamilies({name});
#else
    m_format.setFontFamily(name);
#endif
}

void PreviewWordProcessor::setFontBold(int value)
{
    m_format.setFontWeight(value != 0 ? QFont::Bold : QFont::Normal);
}

void PreviewWordProcessor::setFontItalic(int value)
{
    m_format.setFontItalic(value != 0);
}

void PreviewWordProcessor::setFontUnderline(int value)
{
    m_format.setFontUnderline(value != 0);
}

void PreviewWordProcessor::setFontSize(double points)
{
    // A template can ask for size 0; the earlier size then stays.
    if (points > 0)
        m_format.setFontPointSize(points);
}

void PreviewWordProcessor::setAlignment(int value)
{
    QTextBlockFormat block = m_cursor.blockFormat();
    // Only 1 centres; the 0 sent by the closing tag goes back to the left.
    block.setAlignment(value == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
    m_cursor.setBlockFormat(block);
}

} // namespace lumo
