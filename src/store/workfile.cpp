#include "store/workfile.h"

#include <QFileInfo>

namespace lumo {
namespace {
template<size_t N>
void toRecord(const Lines &lines, std::array<QByteArray, N> &record)
{
    for (size_t i = 0; i < N && qsizetype(i) < lines.size(); ++i)
        record[i] = lines[qsizetype(i)];
}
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

WorkReader::WorkReader(const QString &path) : m_path(path)
{
    m_w = FindTag(path, kWholeText, "w");
    if (m_w.found())
        m_data = FindTag(path, m_w, "data");
}

std::optional<Lines> WorkReader::lines(const QByteArray &tag) const
{
    if (!m_data.found())
        return std::nullopt;
    return ReadTag(m_path, tag, m_data);
}

QByteArray WorkReader::field(const QByteArray &tag) const
{
    return firstLine(lines(tag));
}

bool WorkReader::has(const QByteArray &tag) const
{
    return m_data.found() && HasTag(m_path, m_data, tag);
}

QList<TDataChild> WorkReader::authors() const
{
    QList<TDataChild> out;
    for (int k = 1;; ++k) {
        const std::optional<Lines> l = lines("a" + QByteArray::number(k));
        if (!l)
            break;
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
    const std::optional<Lines> a1 = lines("a1");
    QByteArray parts[3];
    if (a1)
        for (int i = 0; i < 3 && i < a1->size(); ++i)
            parts[i] = a1->at(i);
    return parts[0] + ' ' + parts[1] + ' ' + parts[2];
}

bool IsWorkLevel(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const std::optional<Lines> level = ReadTag(path, "level");
    return level && !level->isEmpty() && level->first() == "w";
}

const QList<QByteArray> &workTextTags()
{
    static const QList<QByteArray> tags = {"description", "result", "perspectives", "science", "problem",
                                           "target", "hyp", "imp", "inn", "con", "top", "obj", "met", "dis"};
    return tags;
}

} // namespace lumo
