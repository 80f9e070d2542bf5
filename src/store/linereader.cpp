#include "store/linereader.h"

#include "store/errors.h"
#include "store/qtcompat.h"
#include "store/readfile.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace lumo {
namespace {
constexpr size_t kChunk = 1 << 18;
// From this size on a file is read ahead on a thread of its own: below it, starting the
// thread costs more than the overlap gains.
std::atomic<qint64> readAheadFrom{32LL << 20};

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

// Reads a large file block by block on a thread of its own while the reader looks at the
// block before: the copy out of the page cache and the scan of the lines overlap. The
// reader's unfinished line is moved into the room in front of the next block, so a block
// is looked at where it was read; a longer line is gathered in memory of the reader's own.
class LineReader::ReadAhead
{
public:
    explicit ReadAhead(int fd) : m_fd(fd)
    {
        for (Block &b : m_blocks)
            b.mem.reset(new char[kRoom + kBlock]);
        m_thread = std::thread([this] { run(); });
    }

    ~ReadAhead()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    enum Result { Next, End, Failed };

    // Puts the unfinished bytes [tail, tail + tailBytes) in front of the next block and
    // hands out the whole in buf, bytes long. At End or Failed nothing changes, so the
    // unfinished bytes stay where they were.
    Result advance(const char *tail, size_t tailBytes, char *&buf, size_t &bytes, QCryptographicHash *digest)
    {
        int taken;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_filled > 0 || m_done; });
            if (m_filled == 0)
                return m_failed ? Failed : End;
            taken = m_take;
            m_take = (m_take + 1) % kBlocks;
            --m_filled;
        }
        Block &b = m_blocks[taken];
        char *data = b.mem.get() + kRoom;
        if (digest)
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
            digest->addData(QByteArrayView(data, qsizetype(b.bytes)));
#else
            digest->addData(data, int(b.bytes));
#endif
        if (tailBytes <= kRoom) {
            std::memcpy(data - tailBytes, tail, tailBytes);
            buf = data - tailBytes;
            bytes = tailBytes + b.bytes;
            giveBack(m_held);
            m_held = taken;
        } else {
            const size_t need = tailBytes + b.bytes;
            if (need > m_ownSize) {
                const size_t grown = std::max(need, m_ownSize * 2);
                std::unique_ptr<char[]> bigger(new char[grown]);
                std::memcpy(bigger.get(), tail, tailBytes);
                m_own = std::move(bigger);
                m_ownSize = grown;
            } else {
                std::memmove(m_own.get(), tail, tailBytes);
            }
            std::memcpy(m_own.get() + tailBytes, data, b.bytes);
            buf = m_own.get();
            bytes = need;
            giveBack(m_held);
            giveBack(taken);
            m_held = -1;
        }
        return Next;
    }

private:
    static constexpr size_t kRoom = 64 << 10;
    static constexpr size_t kBlock = 1 << 19;
    static constexpr int kBlocks = 4;

    struct Block
    {
        std::unique_ptr<char[]> mem;
        size_t bytes = 0;
    };

    // Blocks go back in the order they were taken, so the reading thread fills them in turn.
    void giveBack(int block)
    {
        if (block < 0)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_free;
        }
        m_changed.notify_all();
    }

    void run()
    {
        for (;;) {
            int slot;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return m_free > 0 || m_stop; });
                if (m_stop)
                    return;
                slot = m_put;
            }
            Block &b = m_blocks[slot];
            char *data = b.mem.get() + kRoom;
            size_t got = 0;
            bool failed = false;
            while (got < kBlock) {
                const ssize_t n = ::read(m_fd, data + got, kBlock - got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    failed = true;
                if (n <= 0)
                    break;
                got += size_t(n);
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (got > 0 && !failed) {
                    b.bytes = got;
                    m_put = (m_put + 1) % kBlocks;
                    --m_free;
                    ++m_filled;
                }
                if (failed || got < kBlock) {
                    m_failed = failed;
                    m_done = true;
                }
            }
            m_changed.notify_all();
            if (failed || got < kBlock)
                return;
        }
    }

    const int m_fd;
    Block m_blocks[kBlocks];
    std::unique_ptr<char[]> m_own;
    size_t m_ownSize = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_free = kBlocks;
    int m_filled = 0;
    int m_put = 0;
    int m_take = 0;
    int m_held = -1; // the block the reader's lines are in; only the reader's thread uses it
    bool m_done = false;
    bool m_failed = false;
    bool m_stop = false;
    std::thread m_thread;
};

LineReader::LineReader(const QString &path) : m_path(path), m_file(path)
{
    if (!openRegularFile(m_file, QIODevice::Unbuffered))
        throw IoError::cannotOpen(path);
    const qint64 size = m_file.size();
    if (size >= readAheadFrom.load(std::memory_order_relaxed)) {
        m_readAhead.reset(new ReadAhead(m_file.handle()));
        return;
    }
    // Most files are small work files: do not pay for a large buffer they never fill.
    m_size = size > 0 && size < qint64(kChunk) ? size_t(size) + 1 : kChunk * 2;
    m_own.reset(new char[m_size]);
    m_buf = m_own.get();
}

LineReader::~LineReader() = default;

void LineReader::setReadAheadFrom(qint64 bytes)
{
    readAheadFrom.store(bytes, std::memory_order_relaxed);
}

bool LineReader::fillFromReadAhead()
{
    char *buf = nullptr;
    size_t bytes = 0;
    const ReadAhead::Result got = m_readAhead->advance(m_buf + m_begin, m_end - m_begin, buf, bytes, m_digest);
    if (got == ReadAhead::Next) {
        m_buf = buf;
        m_begin = 0;
        m_end = m_size = bytes;
        return true;
    }
    if (got == ReadAhead::End) {
        m_eof = true;
        return false;
    }
    throw IoError::cannotRead(m_path);
}

bool LineReader::fill()
{
    if (m_eof)
        return false;
    if (m_readAhead)
        return fillFromReadAhead();
    // Keep the unfinished line at the front; grow when a single line outgrows the buffer.
    if (m_begin > 0) {
        std::memmove(m_buf, m_buf + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_size - m_end < std::min(kChunk, m_size / 2)) {
        const size_t grown = std::max(m_size * 2, m_end + kChunk);
        std::unique_ptr<char[]> bigger(new char[grown]);
        std::memcpy(bigger.get(), m_buf, m_end);
        m_own = std::move(bigger);
        m_buf = m_own.get();
        m_size = grown;
    }
    const qint64 got = m_file.read(m_buf + m_end, qint64(m_size - m_end));
    if (got < 0)
        throw IoError::cannotRead(m_path);
    if (got == 0) {
        m_eof = true;
        return false;
    }
    if (m_digest)
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        m_digest->addData(QByteArrayView(m_buf + m_end, qsizetype(got)));
#else
        m_digest->addData(m_buf + m_end, int(got));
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
                line = std::string_view(m_buf + m_begin, m_end - m_begin);
                m_begin = m_end;
                ++m_lineNo;
                return true;
            }
            return false;
        }
        const char *start = m_buf + m_begin;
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
        const char *b = m_buf + m_begin;
        const char *e = m_buf + m_end;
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
            m_begin = size_t(tail - m_buf);
            if (m_lineNo >= lastLine || !fill())
                return false;
            continue;
        }
        const char *start = q;
        while (start > b && start[-1] != '\n')
            --start;
        m_begin = size_t(start - m_buf);
        if (m_lineNo >= lastLine)
            return false;
        const bool candidate = onlyBlanks(start, q);

        // Find the end of this line, reading on while the buffer holds only part of it.
        size_t searchFrom = size_t(q - start);
        const char *lf = nullptr;
        for (;;) {
            const char *from = m_buf + m_begin + searchFrom;
            lf = static_cast<const char *>(std::memchr(from, '\n', m_end - m_begin - searchFrom));
            if (lf)
                break;
            searchFrom = m_end - m_begin;
            if (!fill()) {
                // The last line of the file, without a line end.
                line = std::string_view(m_buf + m_begin, m_end - m_begin);
                m_begin = m_end;
                ++m_lineNo;
                return candidate;
            }
        }
        const char *lineStart = m_buf + m_begin;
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
