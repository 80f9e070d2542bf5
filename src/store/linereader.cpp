#include "store/linereader.h"

#include "store/errors.h"
#include "store/qtcompat.h"
#include "store/readfile.h"

#include <algorithm>
#include <cstring>

namespace lumo {
namespace {
constexpr size_t kChunk = 1 << 18;

// Line breaks in [p, e), sixteen bytes at a time where the compiler offers vectors.
size_t countNewlines(const char *p, const char *e)
{
    size_t n = 0;
#if defined(__GNUC__)
    typedef unsigned char Bytes __attribute__((vector_size(16)));
    const Bytes lf = {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'};
    while (e - p >= 16) {
        Bytes acc = {};
        // At most 255 rounds, so that no byte of the sums overflows.
        for (int round = 0; round < 255 && e - p >= 16; ++round, p += 16) {
            Bytes v;
            std::memcpy(&v, p, 16);
            acc -= reinterpret_cast<Bytes>(v == lf);
        }
        for (int i = 0; i < 16; ++i)
            n += acc[i];
    }
#endif
    for (; p < e; ++p)
        n += *p == '\n';
    return n;
}

#if defined(__GNUC__) && defined(__x86_64__)
// The first "[" in [p, e) (or e), adding the line breaks before it to lines: one pass
// instead of a search and a count, 64 bytes a round.
__attribute__((target("avx2"))) const char *bracketCountingAvx2(const char *p, const char *e, size_t &lines)
{
    typedef char V __attribute__((vector_size(32)));
    // The sums are unsigned: up to 254 in a byte, and wrapping arithmetic is defined.
    typedef unsigned char U __attribute__((vector_size(32)));
    typedef long long L __attribute__((vector_size(32)));
    const V lf = (V){} + '\n';
    const V open = (V){} + '[';
    size_t n = 0;
    while (e - p >= 64) {
        U acc = {};
        int round = 0;
        // Each byte of the sums takes up to two a round: at most 127 rounds, so that none
        // overflows.
        for (; round < 127 && e - p >= 64; ++round, p += 64) {
            V a, b;
            std::memcpy(&a, p, 32);
            std::memcpy(&b, p + 32, 32);
            const V found = (a == open) | (b == open);
            if (!__builtin_ia32_ptestz256(reinterpret_cast<L>(found), reinterpret_cast<L>(found)))
                break;
            // A match is all ones (255 unsigned): subtracting it adds one.
            acc -= reinterpret_cast<U>(a == lf);
            acc -= reinterpret_cast<U>(b == lf);
        }
        for (int i = 0; i < 32; ++i)
            n += acc[i];
        if (round < 127 && e - p >= 64)
            break; // a bracket in the next 64 bytes
    }
    lines += n;
    for (; p < e && *p != '['; ++p)
        lines += *p == '\n';
    return p;
}
#endif

const char *bracketCountingPlain(const char *p, const char *e, size_t &lines)
{
    const char *q = static_cast<const char *>(std::memchr(p, '[', size_t(e - p)));
    if (!q)
        q = e;
    lines += countNewlines(p, q);
    return q;
}

const char *findBracketCountingLines(const char *p, const char *e, size_t &lines)
{
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return bracketCountingAvx2(p, e, lines);
#endif
    return bracketCountingPlain(p, e, lines);
}

bool onlyBlanks(const char *p, const char *e)
{
    for (; p < e; ++p)
        if (static_cast<unsigned char>(*p) > 0x20)
            return false;
    return true;
}
} // namespace

LineReader::LineReader(const QString &path) : m_path(path), m_file(path)
{
    if (!openRegularFile(m_file, QIODevice::Unbuffered))
        throw IoError::cannotOpen(path);
    const qint64 size = m_file.size();
    // Most files are small work files: do not pay for a large buffer they never fill.
    m_size = size > 0 && size < qint64(kChunk) ? size_t(size) + 1 : kChunk * 2;
    m_buf.reset(new char[m_size]);
}

LineReader::LineReader(const QString &path, qint64 from, qint64 to) : m_path(path), m_file(path)
{
    if (!openRegularFile(m_file, QIODevice::Unbuffered))
        throw IoError::cannotOpen(path);
    m_size = kChunk * 2;
    m_buf.reset(new char[m_size]);
    // From the byte before: the first line read is the end of the line that started
    // before the piece (just its line end when a line starts at from), and is dropped.
    const qint64 start = from > 0 ? from - 1 : 0;
    if (!m_file.seek(start))
        throw IoError::cannotRead(path);
    m_left = std::max<qint64>(to - start, 0);
    if (from > 0) {
        std::string_view dropped;
        next(dropped);
        m_lineNo = -1;
    }
}

LineReader::~LineReader() = default;

bool LineReader::fill()
{
    if (m_eof)
        return false;
    // Keep the unfinished line at the front; grow when a single line outgrows the buffer.
    if (m_begin > 0) {
        std::memmove(m_buf.get(), m_buf.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_size - m_end < std::min(kChunk, m_size / 2)) {
        const size_t grown = std::max(m_size * 2, m_end + kChunk);
        std::unique_ptr<char[]> bigger(new char[grown]);
        std::memcpy(bigger.get(), m_buf.get(), m_end);
        m_buf = std::move(bigger);
        m_size = grown;
    }
    qint64 want = qint64(m_size - m_end);
    const bool finishing = m_left == 0;
    if (m_left > 0)
        want = std::min(want, m_left);
    else if (finishing && m_last == '\n') {
        m_eof = true; // the piece ends at a line end
        return false;
    }
    qint64 got = m_file.read(m_buf.get() + m_end, want);
    if (got < 0)
        throw IoError::cannotRead(m_path);
    if (got == 0) {
        m_eof = true;
        return false;
    }
    if (finishing) {
        // Past the piece: only the rest of its last line.
        if (const void *lf = std::memchr(m_buf.get() + m_end, '\n', size_t(got)))
            got = static_cast<const char *>(lf) - (m_buf.get() + m_end) + 1;
    } else if (m_left > 0) {
        m_left -= got;
    }
    m_last = m_buf.get()[m_end + size_t(got) - 1];
    if (m_digest)
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        m_digest->addData(QByteArrayView(m_buf.get() + m_end, qsizetype(got)));
#else
        m_digest->addData(m_buf.get() + m_end, int(got));
#endif
    m_end += size_t(got);
    return true;
}

void LineReader::drainIntoDigest()
{
    m_begin = m_end = 0;
    while (fill())
        m_begin = m_end = 0;
}

bool LineReader::nextSlow(std::string_view &line)
{
    // The buffer holds no whole line: read on, scanning only the bytes that are new.
    for (;;) {
        const size_t scanned = m_end - m_begin;
        if (!fill()) {
            if (m_end > m_begin) {
                line = std::string_view(m_buf.get() + m_begin, m_end - m_begin);
                m_begin = m_end;
                ++m_lineNo;
                return true;
            }
            return false;
        }
        const char *start = m_buf.get() + m_begin;
        if (const void *lf = std::memchr(start + scanned, '\n', m_end - m_begin - scanned)) {
            size_t len = size_t(static_cast<const char *>(lf) - start);
            m_begin += len + 1;
            if (len > 0 && start[len - 1] == '\r')
                --len;
            line = std::string_view(start, len);
            ++m_lineNo;
            return true;
        }
    }
}

bool LineReader::nextBracketLine(std::string_view &line, int lastLine)
{
    for (;;) {
        // m_begin stands at the start of line m_lineNo + 1.
        const char *b = m_buf.get() + m_begin;
        const char *e = m_buf.get() + m_end;
        size_t breaks = 0;
        const char *q = findBracketCountingLines(b, e, breaks);
        // Every break before q lies before the start of q's line (or of the unfinished
        // line at the end), so the count is the number of lines passed over.
        m_lineNo += int(breaks);
        if (q == e) {
            // No candidate here: pass over the finished lines and read on.
            const char *tail = e;
            while (tail > b && tail[-1] != '\n')
                --tail;
            m_begin = size_t(tail - m_buf.get());
            if (m_lineNo >= lastLine || !fill())
                return false;
            continue;
        }
        const char *start = q;
        while (start > b && start[-1] != '\n')
            --start;
        m_begin = size_t(start - m_buf.get());
        if (m_lineNo >= lastLine)
            return false;
        const bool candidate = onlyBlanks(start, q);

        // Find the end of this line, reading on while the buffer holds only part of it.
        size_t searchFrom = size_t(q - start);
        const char *lf = nullptr;
        for (;;) {
            const char *from = m_buf.get() + m_begin + searchFrom;
            lf = static_cast<const char *>(std::memchr(from, '\n', m_end - m_begin - searchFrom));
            if (lf)
                break;
            searchFrom = m_end - m_begin;
            if (!fill()) {
                // The last line of the file, without a line end.
                line = std::string_view(m_buf.get() + m_begin, m_end - m_begin);
                m_begin = m_end;
                ++m_lineNo;
                return candidate;
            }
        }
        const char *lineStart = m_buf.get() + m_begin;
        size_t len = size_t(lf - lineStart);
        m_begin += len + 1;
        ++m_lineNo;
        if (!candidate)
            continue;
        if (len > 0 && lineStart[len - 1] == '\r')
            --len;
        line = std::string_view(lineStart, len);
        return true;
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
    Index start = 0;
    const Index n = text.size();
    for (Index i = 0; i < n; ++i) {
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
