/*
 * Loads one work file at a time into a buffer and extracts its main fields, its people, the state
 * of its attachments and hashes for comparing files. scan() reads the bytes, index() notes where
 * the tag lines are, find() narrows a span from tag to inner tag, and stretch() or lines() yield
 * the text between. The index and the stretches point into the buffer, so they hold only until the
 * next file is loaded.
 */
#include "browse/basescan.h"

#include "store/attachments.h"
#include "store/errors.h"
#include "store/qtcompat.h"
#include "store/readfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cstring>

namespace lumo {
namespace {

// Building from pointer and size copies the bytes, so the result does not depend on the buffer
// behind the view.
QByteArray own(const QByteArray &view)
{
    return QByteArray(view.constData(), view.size());
}

// A missing tag gives nullopt, which keeps it apart from a tag that is there but empty.
std::optional<QByteArray> ownFirstLine(const Lines &lines, const QByteArray &tag)
{
    const std::optional<Lines> l = ReadTag(lines, tag);
    if (!l)
        return std::nullopt;
    return own(firstLine(l));
}

template<typename Record>
QList<Record> records(const Lines &block, char letter)
{
    QList<Record> out;
    // Numbering must have no gap: with a1 and a3 present, only a1 is returned.
    for (int k = 1;; ++k) {
        const std::optional<Lines> l = ReadTag(block, QByteArray(1, letter) + QByteArray::number(k));
        if (!l)
            return out;
        Record r;
        linesToRecord(*l, r);
        for (QByteArray &field : r)
            field = own(field);
        out.append(r);
    }
}

} // namespace

void WorkScanner::index()
{
    // Lines as LineReader cuts them: at LF or CR LF; a last line without a line end
    // counts. Only a line holding "[" can be a tag line.
    m_tags.clear();
    // The three lists run in step: entry i is a tag line's text, its offset and the offset of the
    // line after it.
    m_tagStart.clear();
    m_tagNext.clear();
    const char *begin = m_buffer.constData();
    const char *stop = begin + m_buffer.size();
    const char *p = begin; // the start of a line not yet looked at
    while (p < stop) {
        const char *q = static_cast<const char *>(std::memchr(p, '[', size_t(stop - p)));
        if (!q)
            break;
        const char *start = q;
        // The search jumped to a bracket; this walks back to the start of its line, never into
        // lines already handled.
        while (start > p && start[-1] != '\n')
            --start;
        const char *lf = static_cast<const char *>(std::memchr(q, '\n', size_t(stop - q)));
        const char *next = lf ? lf + 1 : stop;
        const char *content = lf ? (lf > start && lf[-1] == '\r' ? lf - 1 : lf) : stop;
        const char *first = start;
        while (first < q && static_cast<unsigned char>(*first) <= 0x20)
            ++first;
        if (first == q) {
            m_tags.append(QByteArray::fromRawData(start, Index(content - start)));
            m_tagStart.push_back(qsizetype(start - begin));
            m_tagNext.push_back(qsizetype(next - begin));
        }
        p = next;
    }
}

WorkScanner::Span WorkScanner::find(Span within, const QByteArray &name) const
{
    // A span holds the indexes of its two tag lines, and the search stays strictly between them:
    // for 0 to 5 it covers 1 to 4. A found inner range of 2 to 3 comes back as the span 1 to 4.
    const int cf = within.open + 1;
    const int cl = within.close - 1;
    if (cl - cf <= 0)
        return {}; // a tag takes two tag lines
    const TagRange r = FindTag(m_tags, TagRange(cf, cl), name);
    if (!r.found())
        return {};
    return {r.first - 1, r.last + 1};
}

std::string_view WorkScanner::stretch(Span span) const
{
    // An open index below 0 means the start of the buffer, and a close index past the last tag
    // means its end.
    const qsizetype from = span.open < 0 ? 0 : m_tagNext[size_t(span.open)];
    const qsizetype to = span.close >= int(m_tags.size()) ? m_buffer.size() : m_tagStart[size_t(span.close)];
    return std::string_view(m_buffer.constData() + from, size_t(to - from));
}

// Cuts as index() does, but into copies. "a", an empty line and "b" give three entries; an empty
// stretch gives none.
Lines WorkScanner::lines(Span span) const
{
    Lines out;
    const std::string_view s = stretch(span);
    const char *p = s.data();
    const char *stop = p + s.size();
    while (p < stop) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(stop - p)));
        const char *e = lf ? lf : stop;
        const char *content = (lf && e > p && e[-1] == '\r') ? e - 1 : e;
        out.append(QByteArray(p, Index(content - p)));
        p = lf ? lf + 1 : stop;
    }
    return out;
}

WorkScan WorkScanner::scan(const QString &path, Key key)
{
    WorkScan s;
    s.path = path;
    {
        QFile file(path);
        if (!openRegularFile(file, QIODevice::Unbuffered)) // a pipe under the name would never end
            throw IoError::cannotOpen(path);
        const qint64 size = file.size();
        m_buffer.resize(qsizetype(size));
        qint64 got = 0;
        // One read may return less than asked. A file that ends before the size taken above is an
        // error, not a shorter work.
        while (got < size) {
            const qint64 n = file.read(m_buffer.data() + got, size - got);
            if (n <= 0)
                throw IoError::cannotRead(path);
            got += n;
        }
        s.size = size;
    }
    const qsizetype head = qsizetype(qMin(s.size, kHeadBytes));
    // Not a key: equal hashes only send the two files on to the full ContentKey.
    s.headDigest = QByteArray::number(quint64(qHashBits(m_buffer.constData(), size_t(head))));
    // Computed over the raw bytes of the whole file, and only on request; otherwise the key keeps
    // its initial value.
    if (key == Key::Full)
        s.key = QCryptographicHash::hash(m_buffer, QCryptographicHash::Md5).toHex().toUpper();

    index();
    const Span w = find(whole(), "w");
    s.hasW = w.found();
    // Size and hashes are already set here, so a file without this tag can still be compared with
    // others.
    if (!s.hasW)
        return s;
    const Span data = find(w, "data");
    if (data.found()) {
        const Lines block = lines(data);
        s.group = ownFirstLine(block, "group");
        s.section = ownFirstLine(block, "section");
        s.theme = ownFirstLine(block, "theme");
        s.authors = records<TDataChild>(block, 'a');
        s.supervisors = records<TDataTeach>(block, 't');
    }
    const Span files = find(w, "files");
    if (files.found()) {
        for (int k = 1;; ++k) {
            const Span fk = find(files, "f" + QByteArray::number(k));
            if (!fk.found())
                break;
            // An entry is added even when the name or the data is missing, so position k - 1 in
            // the list always belongs to attachment k.
            AttachmentScan a;
            const Span name = find(fk, "name");
            if (name.found())
                a.name = firstLine(lines(name));
            const Span hex = find(fk, "data");
            if (hex.found()) {
                // The lines as one stretch: the line ends between them are blanks to the rule.
                HexChecker checker;
                checker.feed(stretch(hex));
                a.decodes = checker.ok();
            }
            s.attachments.append(a);
        }
    }
    return s;
}

} // namespace lumo
