#include "store/tagged.h"

#include "store/cp1251.h"
#include "store/linereader.h"
#include "store/qtcompat.h"

#include <QFileInfo>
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

    // Returns true when the first opening line has been closed: nothing later matters.
    bool feed(int lineNo, std::string_view line)
    {
        // Fast reject: a tag line's first byte above 0x20 is '['.
        size_t i = 0;
        while (i < line.size() && static_cast<unsigned char>(line[i]) <= 0x20)
            ++i;
        if (i == line.size() || line[i] != '[')
            return false;
        const std::string_view t = cp1251::trimControl(line);
        if (equalsFolded(t, m_close))
            return m_nesting.close(lineNo);
        if (equalsFolded(t, m_open))
            m_nesting.open(lineNo);
        return false;
    }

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

TagRange FindTag(const QString &path, TagRange range, const QByteArray &name)
{
    LineReader reader(path);
    const int first = range.first < 0 ? 0 : range.first;
    const bool toEnd = range.last < 0;
    if (!toEnd && range.last - first < 0)
        return {};
    TagScanner scanner(name);
    std::string_view line;
    while (reader.nextBracketLine(line, toEnd ? std::numeric_limits<int>::max() : range.last)) {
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
