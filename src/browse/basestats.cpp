/*
 * Counts the works and authors of a base folder by age group, symposium, section and diploma, and
 * writes the result as tab-separated text or JSON. baseStatistics loads the nominations first, as
 * they decide how much of each file must be hashed, then scans the files on work threads and
 * counts the finished scans in one loop. The sorted maps filled there are turned into lists in
 * display order, with the entries that have no number put last. statsText and statsJson only read
 * the finished BaseStats, so the order settled in baseStatistics is the order both of them write.
 */
#include "browse/basestats.h"

#include "browse/basescan.h"
#include "browse/worklist.h"
#include "config/sectiontable.h"
#include "entry/groupsections.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/qtcompat.h"
#include "store/readfile.h"
#include "store/workpool.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <vector>

namespace lumo {
namespace {

// comments.ldx as key -> value; the first line of a key wins, as ReadNomination finds it.
QHash<QByteArray, QByteArray> readNominations(const QString &baseFolder)
{
    // A base without the file gives an empty map and no error; baseStatistics takes that as the
    // sign that no full key is needed.
    QHash<QByteArray, QByteArray> values;
    const QString path = QDir(baseFolder).filePath(kCommentsFileName);
    if (!QFileInfo(path).isFile())
        return values;
    for (const QByteArray &line : readLinesAnyBreak(path)) {
        // The split is at the first "=", so a value may hold more of them: "ab=1=2" gives key "AB"
        // and value "1=2". A line without "=" is passed over.
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        // The later lookup by s.key is case-sensitive, so a key is found only if the scan delivers
        // it in upper case too.
        const QByteArray key = line.left(eq).toUpper();
        if (!values.contains(key))
            values.insert(key, line.mid(eq + 1));
    }
    return values;
}

QString u(const QByteArray &text)
{
    return cp1251::toUnicode(text);
}

// Participants are author entries, not persons: someone named in two works counts twice, and a
// work without authors adds 1 to works and 0 here.
void addTo(StatCount &c, int authors)
{
    ++c.works;
    c.participants += authors;
}

} // namespace

QByteArray symposiumOfCode(const QByteArray &code)
{
    const QByteArray c = cp1251::trimBlanks(code);
    int n = 0;
    // Only leading digits count: " 12b" is trimmed to "12b", n stops at 2 and the result is "12";
    // "b12" stops at 0 and gives an empty code.
    while (n < c.size() && c[n] >= '0' && c[n] <= '9')
        ++n;
    // "007" and "7" are one symposium, as the tables number them.
    return n == 0 ? QByteArray() : QByteArray::number(c.left(n).toInt());
}

BaseStats baseStatistics(const ConfigLines &config, const QString &baseFolder)
{
    BaseStats stats;
    const QHash<QByteArray, QByteArray> nominations = readNominations(baseFolder);
    // With no nominations each lookup would miss anyway, so the scan is spared the full ContentKey
    // and s.key stays empty.
    const WorkScanner::Key key = nominations.isEmpty() ? WorkScanner::Key::HeadOnly : WorkScanner::Key::Full;

    // Ordered maps, so that the lists built from them below come out by ascending number without a
    // sort.
    std::map<int, StatCount> groups;
    std::map<int, std::pair<StatCount, std::map<QByteArray, StatCount>>> symposiums; // -1: none
    // Each file read once, on the work threads; the counting below runs in file order.
    const QStringList files = groupListFiles(baseFolder, 0);
    std::vector<WorkScan> scans(size_t(files.size())); // a slot per file, written by its thread
    WorkScan *out = scans.data();
    // A scanner reuses its buffer from file to file, so each thread needs one of its own. The
    // vector has its full size before the threads start and is not resized, which keeps out valid
    // and lets them write without a lock.
    forEachWork(int(files.size()), [&](int i) {
        thread_local WorkScanner scanner;
        out[i] = scanner.scan(files.at(i), key);
    });
    for (const WorkScan &s : scans) {
        // A file without hasW is left out of every count, the total included.
        if (!s.hasW)
            continue;
        const int authors = int(s.authors.size());
        addTo(stats.total, authors);
        // A missing group line and one that does not parse both end up under group 0.
        addTo(groups[s.group ? parseGroupLine(*s.group).value_or(0) : 0], authors);
        // Trimmed, so that codes differing only in outer blanks share one entry; a work without a
        // section gets the empty code.
        const QByteArray section = cp1251::trimBlanks(s.section.value_or(QByteArray()));
        const QByteArray symposium = symposiumOfCode(section);
        // The section "12b" is counted under symposium 12 and again under its own code there, so
        // the sections of a symposium add up to its count. -1 keeps works without a number apart
        // from a symposium numbered 0.
        auto &sym = symposiums[symposium.isEmpty() ? -1 : symposium.toInt()];
        addTo(sym.first, authors);
        addTo(sym.second[section], authors);

        bool valid = false;
        // A work not in the map passes an empty value here. Unless valid is set it counts as
        // diploma 0, so the diploma counts add up to total.works. A valid n.diploma must be below
        // kDiplomaCount, since it indexes the array directly.
        const NominationRecord n = ParseNomination(nominations.value(s.key), QLocale::system(), &valid);
        ++stats.diplomas[size_t(valid ? n.diploma : 0)];
        if (valid && n.young)
            ++stats.young;
    }

    // Configured groups are numbered from 1 without gaps; the first missing number ends the loop.
    // emplace leaves existing counts alone: with groups 1 to 3 configured and works in 2 and 5,
    // the list is 1, 2, 3, 5.
    for (int g = 1; groupLines(config, g); ++g)
        groups.emplace(g, StatCount());
    for (const auto &[g, count] : groups) {
        if (g == 0)
            continue;
        stats.groups.append({g, cp1251::trimBlanks(firstLine(ReadTag(groupLines(config, g), "caption"))), count});
    }
    // Asked with count first, because groups[0] would create the entry and show a group without
    // works.
    if (groups.count(0))
        stats.groups.append({0, QByteArray(), groups[0]});

    const std::optional<Lines> sectionLines = symposiumPart(config, "sections");
    for (const auto &[number, entry] : symposiums) {
        if (number < 0)
            continue;
        SymposiumStat sym;
        sym.code = QByteArray::number(number);
        sym.caption = SectionCaption(config, sym.code);
        sym.count = entry.first;
        // A copy to cross off: each section placed is erased, and what remains is unknown to the
        // configuration. If that lists 1b, 1a and the works name 1a, 1b, 1z, the result is 1b, 1a,
        // 1z.
        std::map<QByteArray, StatCount> rest = entry.second;
        // Sections in the order the configuration lists them, then any it does not know.
        if (sectionLines)
            for (const QByteArray &line : *sectionLines) {
                const QByteArray code = sectionLineCode(cp1251::trimBlanks(line));
                const auto it = rest.find(code);
                if (it == rest.end())
                    continue;
                sym.sections.append({code, sectionLineCaption(cp1251::trimBlanks(line)), it->second});
                // Erased only after its count has been copied; a second configuration line with
                // the same code then finds nothing and adds no duplicate.
                rest.erase(it);
            }
        for (const auto &[code, count] : rest)
            sym.sections.append({code, SectionCaption(config, code), count});
        stats.symposiums.append(sym);
    }
    if (symposiums.count(-1)) {
        SymposiumStat none;
        none.count = symposiums[-1].first;
        for (const auto &[code, count] : symposiums[-1].second)
            none.sections.append({code, QByteArray(), count});
        stats.symposiums.append(none);
    }
    return stats;
}

QString statsText(const BaseStats &s)
{
    QStringList lines;
    const auto row = [&lines](const QStringList &fields) {
        QStringList clean;
        for (QString f : fields) {
            // A tab or line end inside a caption would shift the columns or split the row for
            // whoever reads the output.
            f.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            clean << f;
        }
        lines << clean.join(QLatin1Char('\t'));
    };
    row({QStringLiteral("works"), QString::number(s.total.works)});
    row({QStringLiteral("participants"), QString::number(s.total.participants)});
    for (const GroupStat &g : s.groups)
        row({QStringLiteral("group"), g.group ? QString::number(g.group) : QStringLiteral("-"), u(g.caption),
             QString::number(g.count.works), QString::number(g.count.participants)});
    for (const SymposiumStat &sym : s.symposiums) {
        // Section rows do not name their symposium; they belong to the last symposium row above
        // them, so this order must stay.
        row({QStringLiteral("symposium"), sym.code.isEmpty() ? QStringLiteral("-") : u(sym.code), u(sym.caption),
             QString::number(sym.count.works), QString::number(sym.count.participants)});
        for (const SectionStat &sec : sym.sections)
            row({QStringLiteral("section"), sec.code.isEmpty() ? QStringLiteral("-") : u(sec.code), u(sec.caption),
                 QString::number(sec.count.works), QString::number(sec.count.participants)});
    }
    for (int d = 0; d < kDiplomaCount; ++d)
        row({QStringLiteral("diploma"), diplomaCode(d), diplomaName(d), QString::number(s.diplomas[size_t(d)])});
    row({QStringLiteral("young"), QStringLiteral("Диплом молодежного жюри"), QString::number(s.young)});
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray statsJson(const BaseStats &s)
{
    // Takes the object by value and returns it with the two counts added, so each level of the
    // document names them alike.
    const auto count = [](QJsonObject o, const StatCount &c) {
        o.insert(QStringLiteral("works"), c.works);
        o.insert(QStringLiteral("participants"), c.participants);
        return o;
    };
    QJsonObject root = count(QJsonObject(), s.total);
    QJsonArray groups;
    // Unlike the text form, which writes "-", the JSON keeps group 0 as the number 0 and a missing
    // symposium or section code as an empty string.
    for (const GroupStat &g : s.groups)
        groups.append(count(QJsonObject{{QStringLiteral("group"), g.group}, {QStringLiteral("caption"), u(g.caption)}}, g.count));
    root.insert(QStringLiteral("groups"), groups);
    QJsonArray symposiums;
    for (const SymposiumStat &sym : s.symposiums) {
        QJsonArray sections;
        for (const SectionStat &sec : sym.sections)
            sections.append(count(QJsonObject{{QStringLiteral("code"), u(sec.code)}, {QStringLiteral("caption"), u(sec.caption)}}, sec.count));
        QJsonObject o = count(QJsonObject{{QStringLiteral("code"), u(sym.code)}, {QStringLiteral("caption"), u(sym.caption)}}, sym.count);
        o.insert(QStringLiteral("sections"), sections);
        symposiums.append(o);
    }
    root.insert(QStringLiteral("symposiums"), symposiums);
    QJsonObject diplomas;
    // QJsonObject sorts its keys, so the diplomas appear by code and not in the order of d.
    for (int d = 0; d < kDiplomaCount; ++d)
        diplomas.insert(diplomaCode(d), s.diplomas[size_t(d)]);
    root.insert(QStringLiteral("diplomas"), diplomas);
    root.insert(QStringLiteral("young"), s.young);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace lumo
