/*
 * Reads a work file of nested bracket tags into lookups by tag name, and converts between lists of
 * lines and fixed-size records. The WorkReader constructor does that class's file reading: while
 * streaming it notes where the tags it cares about stand and copies the data block on a guess,
 * then it resolves the nesting from those places and indexes the block. The accessors answer from
 * that index and the kept block alone, so they show the file as it was at construction.
 * isWorkLevelFile stands apart and reads the file itself.
 */
#include "store/workfile.h"

#include "store/cp1251.h"
#include "store/linereader.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <vector>

namespace lumo {
namespace {
// Lines past the record's end are ignored: a 26th line under an author's tag reaches no field.
// Fields are matched by position alone, so the order of the index enums is part of the file
// format.
template<size_t N>
void toRecord(const Lines &lines, std::array<QByteArray, N> &record)
{
    for (size_t i = 0; i < N && qsizetype(i) < lines.size(); ++i)
        record[i] = lines[qsizetype(i)];
}
// Gives one line for each field, empty ones too, because a left-out line would move the later
// fields up one position when the list is read back.
template<size_t N>
Lines fromRecord(const std::array<QByteArray, N> &record)
{
    Lines out;
    out.reserve(qsizetype(N));
    for (const QByteArray &f : record)
        out.append(f);
    return out;
}
} // namespace

void linesToRecord(const Lines &lines, TDataChild &record) { toRecord(lines, record); }
void linesToRecord(const Lines &lines, TDataTeach &record) { toRecord(lines, record); }
Lines recordToLines(const TDataChild &record) { return fromRecord(record); }
Lines recordToLines(const TDataTeach &record) { return fromRecord(record); }

namespace {

// The speculative copy of the data block stops here; a block larger than this (no work
// written by the data-entry program comes near it) is read again by a second pass.
constexpr qsizetype kBlockCap = 16 << 20;
// Lines kept after "[level]" and "[name]" lines; longer ones are read again when needed.
constexpr qsizetype kAfterCap = 1 << 16;
// Tested before a line is added, so the kept total can pass this by up to one line of kAfterCap
// bytes.
constexpr qsizetype kAfterTotalCap = 8 << 20;

// One tag line of a given name. A Marks list grows in reading order, so its line numbers ascend,
// which the binary search in resolve needs.
struct Mark
{
    int line;
    bool closing;
};
using Marks = std::vector<Mark>;

// FindTag over the tag lines of one name: the other lines cannot change its answer.
TagRange resolve(const Marks &marks, TagRange range)
{
    const int first = range.first < 0 ? 0 : range.first;
    const int last = range.last < 0 ? std::numeric_limits<int>::max() : range.last;
    if (last < first)
        return {};
    // Marks before the range are skipped, so a tag of the same name outside it has no say. The
    // first close() that returns true ends the walk, and later pairs are ignored.
    TagNesting nesting;
    auto it = std::lower_bound(marks.begin(), marks.end(), first, [](const Mark &m, int l) { return m.line < l; });
    for (; it != marks.end() && it->line <= last; ++it) {
        if (!it->closing)
            nesting.open(it->line);
        else if (nesting.close(it->line))
            break;
    }
    return nesting.result();
}

// A cheap test before tagLine: bytes up to 0x20 are skipped and the first other byte must be '['.
// The cast matters because char may be signed, and cp1251 letters from 0x80 up would then compare
// as negative.
bool startsTagLine(std::string_view line)
{
    for (const char c : line)
        if (static_cast<unsigned char>(c) > 0x20)
            return c == '[';
    return false;
}

// The name inside a tag line (brackets off, ASCII letters folded) and whether the line
// closes that name; false for a line that cannot be a tag line.
bool tagLine(std::string_view line, std::string_view &name, bool &closing)
{
    // The brackets must enclose the whole trimmed line: "[a1] x" is no tag line. "[/a1]" yields
    // the name "a1" with closing set, and "[]" an empty name. The name is a view into the line and
    // lives no longer than it.
    const std::string_view t = cp1251::trimControl(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    name = t.substr(1, t.size() - 2);
    closing = !name.empty() && name.front() == '/';
    if (closing)
        name.remove_prefix(1);
    return true;
}

QByteArray folded(std::string_view s)
{
    QByteArray out(s.data(), qsizetype(s.size()));
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return out;
}

// Lines first ... last of the file.
Lines linesOf(const QString &path, int first, int last)
{
    Lines out;
    if (last < first)
        return out;
    // Counts lines from the top and stops after the last wanted one. A file that ends early gives
    // fewer lines than asked for.
    LineReader reader(path);
    std::string_view line;
    while (reader.next(line)) {
        const int i = reader.lineNumber();
        if (i < first)
            continue;
        out.append(QByteArray(line.data(), qsizetype(line.size())));
        if (i >= last)
            break;
    }
    return out;
}

// For each name met in the lines, what FindTag over all of them answers.
QHash<QByteArray, TagRange> indexTags(const Lines &lines)
{
    // One nesting state per name, fed in a single pass, so that a later lookup needs no scan. Once
    // a state is done it takes no more marks: a second [theme] pair further down changes nothing.
    QHash<QByteArray, TagNesting> nestings;
    const auto feed = [&nestings](const QByteArray &name, int i, bool closing) {
        TagNesting &n = nestings[name];
        if (n.done())
            return;
        if (closing)
            n.close(i);
        else
            n.open(i);
    };
    for (int i = 0; i < int(lines.size()); ++i) {
        const QByteArray &l = lines.at(i);
        const std::string_view line(l.constData(), size_t(l.size()));
        std::string_view name;
        bool closing = false;
        if (!startsTagLine(line) || !tagLine(line, name, closing))
            continue;
        const QByteArray key = folded(name);
        if (closing) {
            feed(key, i, true);
            // "[/x]" is also the opening line of a tag named "/x".
            feed("/" + key, i, false);
        } else {
            feed(key, i, false);
        }
    }
    QHash<QByteArray, TagRange> out;
    // Names whose nesting gave no range are left out, so the default value in inBlock covers them
    // as well as names never met.
    for (auto it = nestings.cbegin(); it != nestings.cend(); ++it)
        if (it->result().found())
            out.insert(it.key(), it->result());
    return out;
}

} // namespace

// The ranges m_w and m_data count lines of the file, while m_index counts positions in m_block;
// the two must not be mixed. Without a "w" the data, the index and the attachments stay empty.
WorkReader::WorkReader(const QString &path, int parts) : m_path(path)
{
    const bool wantFiles = parts & Attachments;
    LineReader reader(path);
    QCryptographicHash digest(QCryptographicHash::Md5);
    if (parts & Key)
        reader.setDigest(&digest);

    // Only marks are gathered while reading, since whether a tag lies inside "w" or "files" is
    // settled only after the enclosing pair has been resolved.
    Marks level, w, data, files, names;
    QHash<int, Marks> fTags;
    // The line after each opening line of "level" (and of "name" for the attachments).
    QHash<int, QByteArray> after;
    QList<int> longAfter;
    qsizetype afterBytes = 0;
    int wantAfter = -1;

    // Waiting for the first "data" opened after a "w", copying it, finished at its matching close,
    // or given up for size. No state is entered twice, so one candidate at most is copied.
    enum class Copy { Waiting, On, Done, Dropped } copy = Copy::Waiting;
    Lines block;
    qsizetype blockBytes = 0;
    int copyOpen = -1, copyClose = -1, copyDepth = 0;
    bool wOpened = false;

    std::string_view line;
    for (;;) {
        // Each line is needed while copying, or when the previous line asked for its successor.
        // Otherwise the reader goes from bracket line to bracket line and passes over the bulk of
        // the attachment data.
        const bool whole = copy == Copy::On || wantAfter >= 0;
        if (!(whole ? reader.next(line) : reader.nextBracketLine(line, std::numeric_limits<int>::max())))
            break;
        const int no = reader.lineNumber();
        // Comes before the tag checks and does not skip them: the line after an opening may be a
        // tag line itself, as when [/level] directly follows [level].
        if (wantAfter >= 0) {
            if (qsizetype(line.size()) <= kAfterCap && afterBytes < kAfterTotalCap) {
                after.insert(wantAfter, QByteArray(line.data(), qsizetype(line.size())));
                afterBytes += qsizetype(line.size());
            } else {
                longAfter.append(wantAfter);
            }
            wantAfter = -1;
        }
        if (copy == Copy::On) {
            block.append(QByteArray(line.data(), qsizetype(line.size())));
            blockBytes += qsizetype(line.size());
            if (blockBytes > kBlockCap) {
                // The partial copy is freed at once. As the state never reaches Done, the
                // comparison after the loop fails and linesOf fetches the block.
                copy = Copy::Dropped;
                block = Lines();
            }
        }
        if (whole && !startsTagLine(line))
            continue;
        std::string_view name;
        bool closing = false;
        // The longest name of interest is "f" with nine digits, 10 bytes. Names above 11 bytes are
        // ignored, so the rest fit into buf.
        if (!tagLine(line, name, closing) || name.empty() || name.size() > 11)
            continue;
        char buf[12];
        for (size_t i = 0; i < name.size(); ++i)
            buf[i] = name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] + 32) : name[i];
        const std::string_view key(buf, name.size());
        const Mark mark{no, closing};
        if (key == "data") {
            data.push_back(mark);
            if (copy == Copy::Waiting && !closing && wOpened) {
                copy = Copy::On;
                copyOpen = no;
                copyDepth = 1;
                // The opening line is added here because the copying step above ran before the
                // state changed; the closing line goes in through that step. Both are cut off
                // again when the block is taken over.
                block.append(QByteArray(line.data(), qsizetype(line.size())));
            } else if (copy == Copy::On) {
                // Nested "data" tags are counted: open, open, close, close gives depths 1, 2, 1,
                // 0, and only the last ends the copy.
                copyDepth += closing ? -1 : 1;
                if (copyDepth == 0) {
                    copy = Copy::Done;
                    copyClose = no;
                }
            }
        } else if (key == "w") {
            w.push_back(mark);
            wOpened = wOpened || !closing;
        } else if (key == "level") {
            level.push_back(mark);
            if (!closing)
                wantAfter = no;
        } else if (!wantFiles) {
            continue;
        } else if (key == "files") {
            files.push_back(mark);
        } else if (key == "name") {
            names.push_back(mark);
            if (!closing)
                wantAfter = no;
        } else if (key.size() >= 2 && key.size() <= 10 && key[0] == 'f' && key[1] != '0') {
            // f1, f2, ...: the number as the writer puts it, without leading zeros.
            int k = 0;
            bool digits = true;
            // At most nine digits get here, so k stays at or below 999999999 and fits an int.
            for (size_t i = 1; i < key.size() && digits; ++i) {
                digits = key[i] >= '0' && key[i] <= '9';
                k = k * 10 + (key[i] - '0');
            }
            if (digits)
                fTags[k].push_back(mark);
        }
    }
    if (parts & Key) {
        reader.drainIntoDigest();
        // 32 upper-case hex characters, set before the early return for a missing "w", so a file
        // without one still gets its key.
        m_key = digest.result().toHex().toUpper();
    }

    // Line 0 of a tag whose opening line is given; read again when it was too long to keep.
    const auto lineAfter = [&](int opening) -> QByteArray {
        const auto it = after.constFind(opening);
        if (it != after.cend())
            return *it;
        if (longAfter.contains(opening)) {
            const Lines l = linesOf(path, opening + 1, opening + 1);
            return l.isEmpty() ? QByteArray() : l.first();
        }
        return QByteArray();
    };

    const TagRange lv = resolve(level, kWholeText);
    m_workLevel = lv.found() && lv.last >= lv.first && lineAfter(lv.first - 1) == "w";
    m_w = resolve(w, kWholeText);
    if (!m_w.found())
        return;
    m_data = resolve(data, m_w);
    if (m_data.found()) {
        if (copy == Copy::Done && copyOpen == m_data.first - 1 && copyClose == m_data.last + 1) {
            block.removeFirst();
            block.removeLast();
            m_block = std::move(block);
        } else {
            m_block = linesOf(path, m_data.first, m_data.last);
        }
        m_index = indexTags(m_block);
    }
    if (wantFiles) {
        const TagRange f = resolve(files, m_w);
        if (!f.found())
            return;
        // The numbers must run without a gap: with f1, f2 and f4 in the file the loop ends at 3,
        // and f4 is not listed.
        for (int k = 1;; ++k) {
            const auto marks = fTags.constFind(k);
            const TagRange fk = marks == fTags.cend() ? TagRange() : resolve(*marks, f);
            if (!fk.found())
                break;
            StoredAttachment a;
            a.range = fk;
            const TagRange n = resolve(names, fk);
            // Without the range test an empty [name] pair would yield its own closing line,
            // "[/name]", as the name.
            if (n.found())
                a.name = n.last >= n.first ? lineAfter(n.first - 1) : QByteArray();
            m_attachments.append(a);
        }
    }
}

TagRange WorkReader::inBlock(const QByteArray &tag) const
{
    return m_index.value(cp1251::asciiLower(tag));
}

std::optional<Lines> WorkReader::lines(const QByteArray &tag) const
{
    const TagRange r = inBlock(tag);
    if (!r.found())
        return std::nullopt;
    // A tag with nothing inside has last equal to first - 1, so the length is 0 and the result is
    // an empty list, distinct from none for a missing tag.
    return m_block.mid(r.first, r.last - r.first + 1);
}

std::optional<QByteArray> WorkReader::value(const QByteArray &tag) const
{
    const TagRange r = inBlock(tag);
    if (!r.found())
        return std::nullopt;
    return r.last >= r.first ? m_block.at(r.first) : QByteArray();
}

QByteArray WorkReader::field(const QByteArray &tag) const
{
    // Missing and empty look alike here; value() keeps them apart.
    return value(tag).value_or(QByteArray());
}

bool WorkReader::has(const QByteArray &tag) const
{
    return inBlock(tag).found();
}

QList<TDataChild> WorkReader::authors() const
{
    QList<TDataChild> out;
    for (int k = 1;; ++k) {
        const std::optional<Lines> l = lines("a" + QByteArray::number(k));
        if (!l)
            break;
        // A fresh record each round: when the tag has too few lines, the remaining fields stay
        // empty instead of carrying over from the previous author.
        TDataChild rec;
        linesToRecord(*l, rec);
        out.append(rec);
    }
    return out;
}

QList<TDataTeach> WorkReader::supervisors() const
{
    QList<TDataTeach> out;
    for (int k = 1;; ++k) {
        const std::optional<Lines> l = lines("t" + QByteArray::number(k));
        if (!l)
            break;
        TDataTeach rec;
        linesToRecord(*l, rec);
        out.append(rec);
    }
    return out;
}

QByteArray WorkReader::firstAuthorName() const
{
    // The two joining blanks are there even without an a1. A surname and first name with no
    // patronymic give "Surname Name " with a trailing blank.
    const TagRange a1 = inBlock("a1");
    QByteArray parts[3];
    for (int i = 0; a1.found() && i < 3 && a1.first + i <= a1.last; ++i)
        parts[i] = m_block.at(a1.first + i);
    return parts[0] + ' ' + parts[1] + ' ' + parts[2];
}

bool isWorkLevelFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const std::optional<Lines> level = ReadTag(path, "level");
    return level && !level->isEmpty() && level->first() == "w";
}

const QList<QByteArray> &workTextTags()
{
    // loadWorkRecord and writeWorkFile both walk this list, so a tag added here is read and
    // written, and one taken out is gone from a file after its next save.
    static const QList<QByteArray> tags = {"description", "result", "perspectives", "science", "problem",
                                           "target", "hyp", "imp", "inn", "con", "top", "obj", "met", "dis"};
    return tags;
}

} // namespace lumo
