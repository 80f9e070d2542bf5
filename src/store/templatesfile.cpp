#include "store/templatesfile.h"

#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/qtcompat.h"
#include "store/readfile.h"
#include "store/savefile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <string_view>
#include <vector>

namespace lumo {
namespace {

const QByteArray kIndexTag = "templates";

QByteArray joinTrimmed(const Lines &lines)
{
    return cp1251::trimControl(lines.join("\r\n"));
}

// The index as read, without an odd last line: it could only pair up with the wrong
// partner once more lines follow it.
Lines evenIndex(const Lines &file)
{
    Lines index = ReadTag(file, kIndexTag).value_or(Lines());
    if (index.size() % 2)
        index.removeLast();
    return index;
}

// The sections of a file, found for every tag name in one pass with FindTag's rule (one
// stack of pending openings per name), so that a file of n templates costs one pass
// rather than one pass per template.
class Sections
{
public:
    explicit Sections(const Lines &file) : m_file(file)
    {
        if (file.size() < 2)
            return; // too short for any tag, as FindTag has it
        QHash<QByteArray, State> states;
        for (int i = 0; i < file.size(); ++i) {
            const QByteArray &raw = file[i];
            const std::string_view t = cp1251::trimControl(std::string_view(raw.constData(), size_t(raw.size())));
            if (t.size() < 2 || t.front() != '[' || t.back() != ']')
                continue;
            const QByteArray inner = cp1251::asciiLower(QByteArray(t.data() + 1, qsizetype(t.size() - 2)));
            // "[/x]" closes x and, for a name that itself starts with "/", opens "/x".
            if (inner.startsWith('/'))
                close(states, inner.mid(1), i);
            State &opened = states[inner];
            if (!opened.done)
                opened.pending.push_back(i);
        }
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            if (it->best.found())
                m_ranges.insert(it.key(), it->best);
    }

    bool has(const QByteArray &id) const { return m_ranges.contains(cp1251::asciiLower(id)); }

    // As ReadTag joined and trimmed; empty when the section is missing.
    QByteArray text(const QByteArray &id) const
    {
        const TagRange r = m_ranges.value(cp1251::asciiLower(id));
        if (!r.found())
            return QByteArray();
        return joinTrimmed(m_file.mid(r.first, r.last - r.first + 1));
    }

private:
    struct State
    {
        std::vector<int> pending;
        TagRange best;
        bool done = false;
    };

    static void close(QHash<QByteArray, State> &states, const QByteArray &name, int line)
    {
        const auto it = states.find(name);
        if (it == states.end() || it->done || it->pending.empty())
            return;
        const int open = it->pending.back();
        it->pending.pop_back();
        if (it->pending.empty()) {
            it->best = TagRange(open + 1, line - 1);
            it->done = true;
        } else if (!it->best.found() || open + 1 < it->best.first) {
            it->best = TagRange(open + 1, line - 1);
        }
    }

    const Lines &m_file;
    QHash<QByteArray, TagRange> m_ranges;
};

} // namespace

TemplatesFile::TemplatesFile(QString path) : m_path(std::move(path)) {}

std::optional<Lines> TemplatesFile::readAll() const
{
    // Only a missing file is no file; a pipe or a device under the name is unreadable.
    if (!QFileInfo::exists(m_path))
        return std::nullopt;
    return readLinesAnyBreak(m_path);
}

void TemplatesFile::load()
{
    m_names.clear();
    m_ids.clear();
    const std::optional<Lines> file = readAll();
    if (!file || !HasTag(*file, kIndexTag))
        return;
    const Lines index = evenIndex(*file);
    const Sections sections(*file);
    for (int i = 0; i + 1 < index.size(); i += 2) {
        if (!sections.has(index[i + 1]))
            continue;
        m_names.append(index[i]);
        m_ids.append(index[i + 1]);
    }
}

bool TemplatesFile::hasIndex() const
{
    const std::optional<Lines> file = readAll();
    return file && HasTag(*file, kIndexTag);
}

std::optional<QByteArray> TemplatesFile::text(int index) const
{
    if (index < 0 || index >= count())
        return std::nullopt;
    const std::optional<Lines> file = readAll();
    if (!file)
        return std::nullopt;
    const std::optional<Lines> section = ReadTag(*file, m_ids[index]);
    if (!section)
        return std::nullopt;
    return joinTrimmed(*section);
}

void TemplatesFile::appendSection(Lines &out, const QByteArray &id, const QByteArray &text)
{
    out.append("[" + id + "]");
    const QByteArray trimmed = cp1251::trimControl(text);
    if (trimmed.isEmpty())
        out.append(QByteArray()); // an empty template is one empty line
    else
        out.append(splitLinesAnyBreak(trimmed));
    out.append("[/" + id + "]");
}

void TemplatesFile::write(const Lines &lines) const
{
    saveWholeFile(m_path, joinCrLf(lines));
}

int TemplatesFile::add(const QByteArray &name, const QByteArray &editorText)
{
    const std::optional<Lines> file = readAll();
    Lines out;
    QByteArray id;
    if (file && HasTag(*file, kIndexTag)) {
        const Lines index = evenIndex(*file);
        // Ids of index pairs whose section is missing are avoided too: reusing one
        // would give that stale entry the new template's text.
        // Tags match without regard to letter case, so "T1" takes t1 as well.
        QSet<QByteArray> used;
        for (const QByteArray &old : m_ids)
            used.insert(cp1251::asciiLower(old));
        for (int i = 1; i < index.size(); i += 2)
            used.insert(cp1251::asciiLower(index[i]));
        for (int n = 0;; ++n) {
            id = "t" + QByteArray::number(n);
            if (!used.contains(id))
                break;
        }
        // The index lines stay as load() paired them: trimming the block would cut
        // blanks off the first name or a control-character id off the last pair and
        // shift every later name onto the wrong id.
        out.append("[" + kIndexTag + "]");
        out.append(index);
        out.append(name);
        out.append(id);
        out.append("[/" + kIndexTag + "]");
        appendSection(out, id, editorText);
        const Sections sections(*file);
        for (const QByteArray &old : m_ids)
            appendSection(out, old, sections.text(old));
        write(out);
    } else {
        id = "t0";
        out << "[" + kIndexTag + "]" << name << id << "[/" + kIndexTag + "]";
        appendSection(out, id, editorText);
        write(out);
        m_names.clear();
        m_ids.clear();
    }
    m_names.append(name);
    m_ids.append(id);
    return count() - 1;
}

void TemplatesFile::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    const Lines file = readAll().value_or(Lines());
    Lines out;
    out.append("[" + kIndexTag + "]");
    for (int i = 0; i < count(); ++i)
        if (i != index)
            out << m_names[i] << m_ids[i];
    out.append("[/" + kIndexTag + "]");
    const Sections sections(file);
    for (int i = 0; i < count(); ++i)
        if (i != index)
            appendSection(out, m_ids[i], sections.text(m_ids[i]));
    write(out);
    m_names.removeAt(index);
    m_ids.removeAt(index);
}

void TemplatesFile::save(int index, const QByteArray &editorText)
{
    const Lines file = readAll().value_or(Lines());
    Lines out;
    out.append("[" + kIndexTag + "]");
    for (int i = 0; i < count(); ++i)
        out << m_names[i] << m_ids[i];
    out.append("[/" + kIndexTag + "]");
    const Sections sections(file);
    for (int i = 0; i < count(); ++i)
        appendSection(out, m_ids[i], i == index ? editorText : sections.text(m_ids[i]));
    write(out);
}

bool TemplatesFile::isReservedLine(const QByteArray &line)
{
    const QByteArray t = cp1251::asciiLower(cp1251::trimControl(line));
    if (t.size() < 3 || !t.startsWith('[') || !t.endsWith(']'))
        return false;
    QByteArray name = t.mid(1, t.size() - 2);
    if (name.startsWith('/'))
        name.remove(0, 1);
    if (name == kIndexTag)
        return true;
    if (name.size() < 2 || name[0] != 't')
        return false;
    for (Index i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

} // namespace lumo
