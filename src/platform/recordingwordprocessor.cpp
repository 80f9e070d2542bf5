/*
 * Records the calls made on a word processor as text lines instead of producing a document. Nearly
 * every call goes through add(), which first closes the typed text collected so far; typeText()
 * alone only collects. lines() and log() show the record at any moment, and the factory keeps the
 * log of a finished processor after that processor is gone.
 */
#include "platform/recordingwordprocessor.h"

namespace lumo {

void RecordingWordProcessor::add(const QString &line)
{
    // Pending text goes out before the new line, so the log keeps the order of the calls. Typing
    // "a", then "b", then a break gives "TypeText=ab" and "InsertBreak".
    if (!m_pendingText.isEmpty()) {
        m_lines << QStringLiteral("TypeText=") + escape(m_pendingText);
        m_pendingText.clear();
    }
    m_lines << line;
}

void RecordingWordProcessor::addDocument() { add(QStringLiteral("Documents.Add")); }

void RecordingWordProcessor::setVisible(bool value)
{
    add(value ? QStringLiteral("Visible=true") : QStringLiteral("Visible=false"));
}

// An empty text changes nothing in the document, so it leaves no line either.
void RecordingWordProcessor::typeText(const QString &text) { m_pendingText += text; }

void RecordingWordProcessor::insertBreak() { add(QStringLiteral("InsertBreak")); }
void RecordingWordProcessor::setFontName(const QString &name) { add(QStringLiteral("Font.Name=") + name); }
void RecordingWordProcessor::setFontBold(int value) { add(QStringLiteral("Font.Bold=%1").arg(value)); }
void RecordingWordProcessor::setFontItalic(int value) { add(QStringLiteral("Font.Italic=%1").arg(value)); }
void RecordingWordProcessor::setFontUnderline(int value) { add(QStringLiteral("Font.Underline=%1").arg(value)); }

double RecordingWordProcessor::fontSize()
{
    // A read is logged too, and so it also splits the typed text around it into two lines.
    add(QStringLiteral("Font.Size?"));
    return m_size;
}

void RecordingWordProcessor::setFontSize(double points)
{
    m_size = points;
    add(QStringLiteral("Font.Size=") + QString::number(points));
}

void RecordingWordProcessor::setLineSpacingRule(int rule) { add(QStringLiteral("Paragraphs.LineSpacingRule=%1").arg(rule)); }
void RecordingWordProcessor::setAlignment(int value) { add(QStringLiteral("Paragraphs.Alignment=%1").arg(value)); }
void RecordingWordProcessor::setSpaceBefore(int points) { add(QStringLiteral("ParagraphFormat.SpaceBefore=%1").arg(points)); }
void RecordingWordProcessor::setSpaceAfter(int points) { add(QStringLiteral("ParagraphFormat.SpaceAfter=%1").arg(points)); }

QStringList RecordingWordProcessor::lines() const
{
    // Works on a copy and leaves the pending text open: text typed after a look at the log still
    // joins the same TypeText= line.
    QStringList out = m_lines;
    if (!m_pendingText.isEmpty())
        out << QStringLiteral("TypeText=") + escape(m_pendingText);
    return out;
}

QString RecordingWordProcessor::log() const
{
    QString out;
    for (const QString &l : lines())
        out += l + QLatin1Char('\n');
    return out;
}

QString RecordingWordProcessor::escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash is doubled so that a typed backslash followed by "n" reads differently
        // from a real line feed.
        case '\\': out += QLatin1String("\\\\"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

std::unique_ptr<WordProcessor> RecordingWordProcessorFactory::start()
{
    ++started;
    return std::make_unique<RecordingWordProcessor>();
}

void RecordingWordProcessorFactory::finish(WordProcessor &processor)
{
    ++finished;
    // A processor of another type is still counted, but lastLog then keeps its earlier value.
    if (auto *r = dynamic_cast<RecordingWordProcessor *>(&processor))
        lastLog = r->log();
}

} // namespace lumo
