#include "store/tagged.h"

#include "store/cp1251.h"
#include "store/linereader.h"
#include "store/qtcompat.h"
#include "store/workpool.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <limits>
#include <string_view>
#include <vector>

namespace lumo {
namespace {

// One pass of the nesting rules. A tag whose first opening line is never closed is
// passed over and the search goes on from the line after it; that is the same as
// taking, of all opening lines, the earliest one whose match closes inside the range.
// The pending openings form a stack, so one pass suffices.
class TagScanner
{
public:
    explicit TagScanner(const QByteArray &name)
    {
        const QByteArray lower = cp1251::asciiLower(name);
        m_open = "[" + lower + "]";
        m_close = "[/" + lower + "]";
    }

    enum Kind { Other, Open, Close };

    Kind classify(std::string_view line) const
    {
        // Fast reject: a tag line's first byte above 0x20 is '['.
        size_t i = 0;
        while (i < line.size() && static_cast<unsigned char>(line[i]) <= 0x20)
            ++i;
        if (i == line.size() || line[i] != '[')
            return Other;
        const std::string_view t = cp1251::trimControl(line);
        if (equalsFolded(t, m_close))
            return Close;
        if (equalsFolded(t, m_open))
            return Open;
        return Other;
    }

    // Returns true when the first opening line has been closed: nothing later matters.
    bool feed(int lineNo, Kind kind)
    {
        if (kind == Close)
            return m_nesting.close(lineNo);
        if (kind == Open)
            m_nesting.open(lineNo);
        return false;
    }
    bool feed(int lineNo, std::string_view line) { return feed(lineNo, classify(line)); }

    TagRange result() const { return m_nesting.result(); }

private:
    static bool equalsFolded(std::string_view t, const QByteArray &tag)
    {
        if (t.size() != size_t(tag.size()))
            return false;
        for (size_t k = 0; k < t.size(); ++k) {
            char c = t[k];
            if (c >= 'A' && c <= 'Z')
                c = char(c + 32);
            if (c != tag[Index(k)])
                return false;
        }
        return true;
    }

    QByteArray m_open;
    QByteArray m_close;
    TagNesting m_nesting;
};

} // namespace

bool TagNesting::close(int lineNo)
{
    if (m_pending.empty())
        return false; // a closing line before any opening line
    const int open = m_pending.back();
    m_pending.pop_back();
    if (m_pending.empty()) {
        m_best = TagRange(open + 1, lineNo - 1);
        m_done = true;
        return true;
    }
    if (!m_best.found() || open + 1 < m_best.first)
        m_best = TagRange(open + 1, lineNo - 1);
    return false;
}

TagRange FindTag(const Lines *lines, TagRange range, const QByteArray &name)
{
    if (!lines)
        return {};
    const int count = int(lines->size());
    int first = range.first < 0 ? 0 : range.first;
    int last = (range.last < 0 || range.last >= count) ? count - 1 : range.last;
    if (first >= count || last - first <= 0)
        return {};
    TagScanner scanner(name);
    for (int i = first; i <= last; ++i) {
        const QByteArray &l = lines->at(i);
        if (scanner.feed(i, std::string_view(l.constData(), size_t(l.size()))))
            break;
    }
    return scanner.result();
}

std::optional<Lines> ReadTag(const Lines *lines, const QByteArray &name, TagRange range)
{
    const TagRange r = FindTag(lines, range, name);
    if (!r.found())
        return std::nullopt;
    return lines->mid(r.first, r.last - r.first + 1);
}

bool HasTag(const Lines *lines, const QByteArray &name)
{
    return FindTag(lines, kWholeText, name).found();
}

namespace {

// A large file is searched in pieces side by side, on the work threads; the first piece
// alone first, since most tags (the level, the data block) close near the top.
std::atomic<qint64> piecesFrom{32LL << 20};
std::atomic<qint64> pieceBytes{8LL << 20};

// The tag's opening and closing lines of one piece, by their numbers in the piece.
struct PieceTags
{
    int lines = 0;
    std::vector<std::pair<int, TagScanner::Kind>> tags;
};

PieceTags pieceTags(const QString &path, qint64 from, qint64 to, const TagScanner &scanner)
{
    PieceTags out;
    LineReader reader(path, from, to);
    std::string_view line;
    while (reader.nextBracketLine(line, std::numeric_limits<int>::max()))
        if (const TagScanner::Kind kind = scanner.classify(line))
            out.tags.emplace_back(reader.lineNumber(), kind);
    out.lines = reader.lineNumber() + 1;
    return out;
}

// Feeds a piece's tag lines numbered from base; true when the tag is settled.
bool feedPiece(const PieceTags &piece, int base, int first, int last, TagScanner &scanner)
{
    for (const auto &tag : piece.tags) {
        const int i = base + tag.first;
        if (i > last)
            return true;
        if (i >= first && scanner.feed(i, tag.second))
            return true;
    }
    return false;
}

TagRange findInPieces(const QString &path, qint64 size, int first, int last, TagScanner &scanner)
{
    const qint64 piece = std::max<qint64>(1, pieceBytes.load(std::memory_order_relaxed));
    const PieceTags head = pieceTags(path, 0, piece, scanner);
    if (feedPiece(head, 0, first, last, scanner))
        return scanner.result();
    std::vector<qint64> starts;
    for (qint64 at = piece; at < size; at += piece)
        starts.push_back(at);
    std::vector<PieceTags> pieces(starts.size());
    forEachWork(int(starts.size()), [&](int k) {
        const qint64 from = starts[size_t(k)];
        pieces[size_t(k)] = pieceTags(path, from, std::min(size, from + piece), scanner);
    });
    int base = head.lines;
    for (const PieceTags &piece : pieces) {
        if (feedPiece(piece, base, first, last, scanner))
            break;
        base += piece.lines;
    }
    return scanner.result();
}

} // namespace

void setFindTagPieces(qint64 from, qint64 piece)
{
    piecesFrom.store(from, std::memory_order_relaxed);
    pieceBytes.store(piece, std::memory_order_relaxed);
}

TagRange FindTag(const QString &path, TagRange range, const QByteArray &name)
{
    LineReader reader(path); // a file that cannot be opened throws, whatever the range
    const int first = range.first < 0 ? 0 : range.first;
    const bool toEnd = range.last < 0;
    if (!toEnd && range.last - first < 0)
        return {};
    const int last = toEnd ? std::numeric_limits<int>::max() : range.last;
    TagScanner scanner(name);
    const qint64 size = QFileInfo(path).size();
    if (size >= piecesFrom.load(std::memory_order_relaxed) && workThreads() > 1)
        return findInPieces(path, size, first, last, scanner);
    std::string_view line;
    while (reader.nextBracketLine(line, last)) {
        const int i = reader.lineNumber();
        if (i < first)
            continue;
        if (scanner.feed(i, line))
            break;
    }
    return scanner.result();
}

std::optional<Lines> ReadTag(const QString &path, const QByteArray &name, TagRange range)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    const TagRange r = FindTag(path, range, name);
    if (!r.found())
        return std::nullopt;
    Lines out;
    if (r.last < r.first)
        return out;
    LineReader reader(path);
    std::string_view line;
    while (reader.next(line)) {
        const int i = reader.lineNumber();
        if (i < r.first)
            continue;
        out.append(QByteArray(line.data(), qsizetype(line.size())));
        if (i >= r.last)
            break;
    }
    return out;
}

bool HasTag(const QString &path, TagRange range, const QByteArray &name)
{
    return FindTag(path, range, name).found();
}

QByteArray firstLine(const std::optional<Lines> &lines)
{
    return (lines && !lines->isEmpty()) ? lines->first() : QByteArray();
}

} // namespace lumo
