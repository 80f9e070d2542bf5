#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace lumo {

using Lines = QList<QByteArray>;

// Two 0-based line numbers, both inclusive. As a search limit a negative first means
// line 0 and a negative last the end of the text; as a result (-1, -1) is "not found"
// and last == first - 1 an empty tag.
struct TagRange
{
    int first = -1;
    int last = -1;

    constexpr TagRange() = default;
    constexpr TagRange(int f, int l) : first(f), last(l) {}
    constexpr bool found() const { return first >= 0; }
    friend constexpr bool operator==(const TagRange &a, const TagRange &b) { return a.first == b.first && a.last == b.last; }
    friend constexpr bool operator!=(const TagRange &a, const TagRange &b) { return !(a == b); }
};

inline constexpr TagRange kWholeText{-1, -1};

// The nesting rules of one tag name, fed its opening and closing lines in line order. A
// tag whose first opening line is never closed is passed over and the search goes on
// from the line after it; that is the same as taking, of all opening lines, the
// earliest one whose match closes, so the pending openings form a stack and one pass
// suffices.
class TagNesting
{
public:
    void open(int lineNo) { m_pending.push_back(lineNo); }
    // True when the first opening line has been closed: nothing later matters.
    bool close(int lineNo);
    bool done() const { return m_done; }
    TagRange result() const { return m_best; }

private:
    std::vector<int> m_pending;
    TagRange m_best;
    bool m_done = false;
};

// Lines in memory; a null pointer stands for an absent list.
TagRange FindTag(const Lines *lines, TagRange range, const QByteArray &name);
std::optional<Lines> ReadTag(const Lines *lines, const QByteArray &name, TagRange range = kWholeText);
bool HasTag(const Lines *lines, const QByteArray &name);

inline TagRange FindTag(const Lines &lines, TagRange range, const QByteArray &name) { return FindTag(&lines, range, name); }
inline std::optional<Lines> ReadTag(const Lines &lines, const QByteArray &name, TagRange range = kWholeText) { return ReadTag(&lines, name, range); }
inline bool HasTag(const Lines &lines, const QByteArray &name) { return HasTag(&lines, name); }
inline TagRange FindTag(const std::optional<Lines> &lines, TagRange range, const QByteArray &name) { return FindTag(lines ? &*lines : nullptr, range, name); }
inline std::optional<Lines> ReadTag(const std::optional<Lines> &lines, const QByteArray &name, TagRange range = kWholeText) { return ReadTag(lines ? &*lines : nullptr, name, range); }

// A file, streamed from its start on every call. FindTag and HasTag throw IoError when
// the file cannot be opened or read; ReadTag answers none for an empty path or a
// missing file.
TagRange FindTag(const QString &path, TagRange range, const QByteArray &name);
// Files of from bytes or more are searched in pieces of piece bytes on the work threads
// (32 and 8 MiB); tests lower both to run the pieces over small files.
void setFindTagPieces(qint64 from, qint64 piece);
std::optional<Lines> ReadTag(const QString &path, const QByteArray &name, TagRange range = kWholeText);
bool HasTag(const QString &path, TagRange range, const QByteArray &name);

// Line 0 of ReadTag, or an empty text when the tag or its line is missing.
QByteArray firstLine(const std::optional<Lines> &lines);

} // namespace lumo
