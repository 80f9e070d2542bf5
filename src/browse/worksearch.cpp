#include "browse/worksearch.h"

#include "config/sectiontable.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/nominations.h"
#include "store/readfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstring>

namespace lumo {
namespace {

QString commentsFile(const QString &baseFolder)
{
    QString f = baseFolder;
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    return f + kCommentsFileName;
}

// One work file read whole; its lines are views into the bytes, split as the line
// reader splits them (LF or CR LF; a lone CR stays in its line).
class WorkImage
{
public:
    explicit WorkImage(const QString &path)
    {
        QFile file(path);
        if (!openRegularFile(file))
            throw IoError::cannotOpen(path);
        m_bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw IoError::cannotRead(path);
        const char *data = m_bytes.constData();
        const qsizetype size = m_bytes.size();
        qsizetype begin = 0;
        while (begin < size) {
            const void *lf = std::memchr(data + begin, '\n', size_t(size - begin));
            const qsizetype end = lf ? static_cast<const char *>(lf) - data : size;
            qsizetype len = end - begin;
            if (lf && len > 0 && data[end - 1] == '\r')
                --len;
            m_lines.append(QByteArray::fromRawData(data + begin, len));
            begin = end + 1;
        }
        m_w = FindTag(m_lines, kWholeText, "w");
        if (m_w.found())
            m_data = FindTag(m_lines, m_w, "data");
    }

    const QByteArray &bytes() const { return m_bytes; }
    bool isWorkLevel() const
    {
        const std::optional<Lines> level = ReadTag(m_lines, "level");
        return level && !level->isEmpty() && level->first() == "w";
    }
    std::optional<Lines> lines(const QByteArray &tag) const
    {
        if (!m_data.found())
            return std::nullopt;
        return ReadTag(m_lines, tag, m_data);
    }
    QByteArray field(const QByteArray &tag) const { return QByteArray(firstLine(lines(tag))); }

private:
    QByteArray m_bytes;
    Lines m_lines;
    TagRange m_w;
    TagRange m_data;
};

bool inGroup(const WorkImage &work, int group)
{
    if (group == 0)
        return true;
    bool ok = false;
    const int g = work.field("group").toInt(&ok);
    return ok && g == group;
}

// Calls keep(path, work) for every candidate in order.
template <typename Keep>
QStringList filterCandidates(const QString &baseFolder, int group, Keep keep)
{
    QStringList found;
    for (const QString &path : FindFiles(baseFolder, QStringLiteral("*.ldx"), true)) {
        const WorkImage work(path);
        if (work.isWorkLevel() && inGroup(work, group) && keep(work))
            found << path;
    }
    return found;
}

QByteArray contentKeyOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper();
}

} // namespace

NominationIndex::NominationIndex(const QString &baseFolder)
{
    const QString path = commentsFile(baseFolder);
    if (!QFileInfo(path).isFile())
        return;
    for (const QByteArray &line : readFileLines(path)) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = cp1251::asciiLower(line.left(eq));
        if (!m_values.contains(key))
            m_values.insert(key, line.mid(eq + 1));
    }
}

QByteArray NominationIndex::value(const QByteArray &contentKey) const
{
    return m_values.value(cp1251::asciiLower(contentKey));
}

QByteArray NormaliseSearchText(const QByteArray &text)
{
    QByteArray t = cp1251::trimControl(text);
    while (t.contains("  "))
        t.replace("  ", " ");
    return t;
}

QStringList CandidateWorks(const QString &baseFolder, int group)
{
    return filterCandidates(baseFolder, group, [](const WorkImage &) { return true; });
}

QStringList SearchWorks(const QString &baseFolder, const QByteArray &text, int group)
{
    QList<QByteArray> words;
    for (const QByteArray &w : cp1251::trimControl(text).split(' '))
        if (!w.isEmpty())
            words << cp1251::toLower(w);
    if (words.isEmpty())
        return {};
    const NominationIndex nominations(baseFolder);
    return filterCandidates(baseFolder, group, [&](const WorkImage &work) {
        QList<QByteArray> store;
        store << cp1251::toLower(work.field("theme"));
        for (int k = 1;; ++k) {
            const std::optional<Lines> author = work.lines("a" + QByteArray::number(k));
            if (!author)
                break;
            for (int i = 0; i < 3 && i < author->size(); ++i)
                store << cp1251::toLower(author->at(i));
        }
        if (!nominations.isEmpty())
            store << cp1251::toLower(nominations.value(contentKeyOf(work.bytes())));
        for (const QByteArray &word : words) {
            bool matched = false;
            for (const QByteArray &entry : store)
                if (entry.contains(word)) {
                    matched = true;
                    break;
                }
            if (!matched)
                return false;
        }
        return true;
    });
}

QStringList WorksOfSection(const ConfigLines &config, const QString &baseFolder, const QByteArray &code, int group)
{
    QSet<QByteArray> covered;
    for (const QByteArray &c : CoveredSections(config, code))
        covered.insert(cp1251::toLower(c));
    if (covered.isEmpty())
        return {};
    return filterCandidates(baseFolder, group, [&](const WorkImage &work) {
        return covered.contains(cp1251::toLower(work.field("section")));
    });
}

QList<SearchRow> SearchListRows(const ConfigLines &config, const QString &baseFolder, const QStringList &files,
                                const QLocale &locale)
{
    const NominationIndex nominations(baseFolder);
    QList<SearchRow> rows;
    for (const QString &path : files) {
        std::optional<WorkRow> row = ReadWorkRow(config, path);
        if (!row)
            continue;
        SearchRow r;
        r.row = std::move(*row);
        if (!nominations.isEmpty())
            r.nomination = NominationText(ParseNomination(nominations.value(ContentKey(path)), locale), locale);
        rows.append(std::move(r));
    }
    return rows;
}

QByteArray SearchListCell(const SearchRow &row, int column)
{
    switch (column) {
    case 0: return row.row.section;
    case 1: return row.row.group;
    case 2: return row.row.participant;
    case 3: return row.row.work;
    default: return row.nomination;
    }
}

} // namespace lumo
