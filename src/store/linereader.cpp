#include "store/linereader.h"

#include "store/errors.h"

#include <cstring>

namespace lumo {
namespace {
constexpr size_t kChunk = 1 << 18;
}

LineReader::LineReader(const QString &path) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw IoError::cannotOpen(path);
    m_buf.resize(kChunk * 2);
}

bool LineReader::fill()
{
    if (m_eof)
        return false;
    // Keep the unfinished line at the front; grow when a single line outgrows the buffer.
    if (m_begin > 0) {
        std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_buf.size() - m_end < kChunk)
        m_buf.resize(m_buf.size() * 2);
    const qint64 got = m_file.read(m_buf.data() + m_end, qint64(m_buf.size() - m_end));
    if (got < 0)
        throw IoError::cannotRead(m_path);
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_end += size_t(got);
    return true;
}

bool LineReader::next(std::string_view &line)
{
    size_t scanFrom = m_begin;
    for (;;) {
        const char *start = m_buf.data() + scanFrom;
        const void *lf = std::memchr(start, '\n', m_end - scanFrom);
        if (lf) {
            const char *p = static_cast<const char *>(lf);
            size_t len = size_t(p - (m_buf.data() + m_begin));
            const char *lineStart = m_buf.data() + m_begin;
            m_begin += len + 1;
            if (len > 0 && lineStart[len - 1] == '\r')
                --len;
            line = std::string_view(lineStart, len);
            ++m_lineNo;
            return true;
        }
        const size_t scanned = m_end - m_begin;
        if (!fill()) {
            if (m_end > m_begin) {
                line = std::string_view(m_buf.data() + m_begin, m_end - m_begin);
                m_begin = m_end;
                ++m_lineNo;
                return true;
            }
            return false;
        }
        scanFrom = m_begin + scanned;
    }
}

QList<QByteArray> readFileLines(const QString &path)
{
    LineReader reader(path);
    QList<QByteArray> lines;
    std::string_view line;
    while (reader.next(line))
        lines.append(QByteArray(line.data(), qsizetype(line.size())));
    return lines;
}

QList<QByteArray> splitLinesAnyBreak(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.append(text.mid(start, i - start));
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray joinCrLf(const QList<QByteArray> &lines)
{
    QByteArray out;
    qsizetype total = 0;
    for (const QByteArray &l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const QByteArray &l : lines) {
        out.append(l);
        out.append("\r\n", 2);
    }
    return out;
}

} // namespace lumo
