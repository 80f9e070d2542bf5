#include "browse/basescan.h"

#include "store/attachments.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/readfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cstring>

namespace lumo {
namespace {

QByteArray own(const QByteArray &view)
{
    return QByteArray(view.constData(), view.size());
}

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
    // counts. Only a line holding "[" can be a tag line: find those, count the rest.
    m_tags.clear();
    m_tagLine.clear();
    m_tagStart.clear();
    m_tagNext.clear();
    const char *begin = m_buffer.constData();
    const char *stop = begin + m_buffer.size();
    const char *p = begin; // the start of a line not yet counted
    int lineNo = 0;
    while (p < stop) {
        const char *q = static_cast<const char *>(std::memchr(p, '[', size_t(stop - p)));
        if (!q) {
            lineNo += int(countNewlines(p, stop));
            if (stop[-1] != '\n')
                ++lineNo; // the last line has no line end
            break;
        }
        const char *start = q;
        while (start > p && start[-1] != '\n')
            --start;
        lineNo += int(countNewlines(p, start));
        const char *lf = static_cast<const char *>(std::memchr(q, '\n', size_t(stop - q)));
        const char *next = lf ? lf + 1 : stop;
        const char *content = lf ? (lf > start && lf[-1] == '\r' ? lf - 1 : lf) : stop;
        const char *first = start;
        while (first < q && static_cast<unsigned char>(*first) <= 0x20)
            ++first;
        if (first == q) {
            m_tags.append(QByteArray::fromRawData(start, qsizetype(content - start)));
            m_tagLine.push_back(lineNo);
            m_tagStart.push_back(qsizetype(start - begin));
            m_tagNext.push_back(qsizetype(next - begin));
        }
        ++lineNo;
        p = next;
    }
    m_lineCount = lineNo;
}

TagRange WorkScanner::find(TagRange range, const QByteArray &name) const
{
    const int count = m_lineCount;
    const int first = range.first < 0 ? 0 : range.first;
    const int last = (range.last < 0 || range.last >= count) ? count - 1 : range.last;
    // The limits FindTag puts on a range of lines.
    if (first >= count || last - first <= 0)
        return {};
    const int cf = int(std::lower_bound(m_tagLine.begin(), m_tagLine.end(), first) - m_tagLine.begin());
    const int cl = int(std::upper_bound(m_tagLine.begin(), m_tagLine.end(), last) - m_tagLine.begin()) - 1;
    if (cl - cf <= 0)
        return {}; // a tag takes two tag lines
    const TagRange r = FindTag(m_tags, TagRange(cf, cl), name);
    if (!r.found())
        return {};
    // Back from tag lines to lines: just inside the opening line and the closing one.
    return TagRange(m_tagLine[size_t(r.first - 1)] + 1, m_tagLine[size_t(r.last + 1)] - 1);
}

std::string_view WorkScanner::stretch(TagRange range) const
{
    // A found range lies between two tag lines: from the line after the opening one to
    // the start of the closing one.
    const size_t open = size_t(std::lower_bound(m_tagLine.begin(), m_tagLine.end(), range.first - 1) - m_tagLine.begin());
    const size_t close = size_t(std::lower_bound(m_tagLine.begin(), m_tagLine.end(), range.last + 1) - m_tagLine.begin());
    const qsizetype from = m_tagNext[open];
    return std::string_view(m_buffer.constData() + from, size_t(m_tagStart[close] - from));
}

Lines WorkScanner::lines(TagRange range) const
{
    Lines out;
    const std::string_view s = stretch(range);
    const char *p = s.data();
    const char *stop = p + s.size();
    while (p < stop) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(stop - p)));
        const char *e = lf ? lf : stop;
        const char *content = (lf && e > p && e[-1] == '\r') ? e - 1 : e;
        out.append(QByteArray(p, qsizetype(content - p)));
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
        while (got < size) {
            const qint64 n = file.read(m_buffer.data() + got, size - got);
            if (n <= 0)
                throw IoError::cannotRead(path);
            got += n;
        }
        s.size = size;
    }
    const qsizetype head = qsizetype(qMin(s.size, kHeadBytes));
    s.headDigest = QCryptographicHash::hash(QByteArray::fromRawData(m_buffer.constData(), head), QCryptographicHash::Md5);
    if (key == Key::Full)
        s.key = QCryptographicHash::hash(m_buffer, QCryptographicHash::Md5).toHex().toUpper();

    index();
    const TagRange w = find(kWholeText, "w");
    s.hasW = w.found();
    if (!s.hasW)
        return s;
    const TagRange data = find(w, "data");
    if (data.found()) {
        const Lines block = lines(data);
        s.group = ownFirstLine(block, "group");
        s.section = ownFirstLine(block, "section");
        s.theme = ownFirstLine(block, "theme");
        s.authors = records<TDataChild>(block, 'a');
        s.supervisors = records<TDataTeach>(block, 't');
    }
    const TagRange files = find(w, "files");
    if (files.found()) {
        for (int k = 1;; ++k) {
            const TagRange fk = find(files, "f" + QByteArray::number(k));
            if (!fk.found())
                break;
            AttachmentScan a;
            const TagRange name = find(fk, "name");
            if (name.found())
                a.name = firstLine(lines(name));
            const TagRange hex = find(fk, "data");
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
