#include "browse/basescan.h"

#include "store/attachments.h"
#include "store/errors.h"

#include <QCryptographicHash>
#include <QFile>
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

// The lines of a buffer as LineReader cuts them: at LF or CR LF; a last line without a
// line end counts. Each line is a view into the buffer.
void splitInto(const QByteArray &buffer, Lines &lines)
{
    lines.clear();
    const char *p = buffer.constData();
    const char *end = p + buffer.size();
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *stop = lf ? lf : end;
        qsizetype len = qsizetype(stop - p);
        if (lf && len > 0 && p[len - 1] == '\r')
            --len;
        lines.append(QByteArray::fromRawData(p, len));
        p = lf ? lf + 1 : end;
    }
}

} // namespace

WorkScan WorkScanner::scan(const QString &path, Key key)
{
    WorkScan s;
    s.path = path;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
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

    splitInto(m_buffer, m_lines);
    const TagRange w = FindTag(m_lines, kWholeText, "w");
    s.hasW = w.found();
    if (!s.hasW)
        return s;
    const TagRange data = FindTag(m_lines, w, "data");
    if (data.found()) {
        const Lines block = m_lines.mid(data.first, data.last - data.first + 1);
        s.group = ownFirstLine(block, "group");
        s.section = ownFirstLine(block, "section");
        s.theme = ownFirstLine(block, "theme");
        s.authors = records<TDataChild>(block, 'a');
        s.supervisors = records<TDataTeach>(block, 't');
    }
    const TagRange files = FindTag(m_lines, w, "files");
    if (files.found()) {
        for (int k = 1;; ++k) {
            const TagRange fk = FindTag(m_lines, files, "f" + QByteArray::number(k));
            if (!fk.found())
                break;
            AttachmentScan a;
            if (const std::optional<Lines> name = ReadTag(m_lines, "name", fk))
                a.name = own(firstLine(name));
            const TagRange hex = FindTag(m_lines, fk, "data");
            if (hex.found()) {
                HexChecker checker;
                for (int i = hex.first; i <= hex.last; ++i)
                    checker.feed(std::string_view(m_lines[i].constData(), size_t(m_lines[i].size())));
                a.decodes = checker.ok();
            }
            s.attachments.append(a);
        }
    }
    return s;
}

} // namespace lumo
