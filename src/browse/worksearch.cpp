/*
 * Finds work files below a database folder by search words or by section and turns the hits into
 * list rows. The public functions first prepare what the test needs (words or covered sections,
 * the nomination index), then scanFiles runs the test over the files and leaves one result slot
 * per file. keptPaths or keptRows then collects the slots in file order. The index is filled
 * before the scan and just read during it, so the work threads share it without a lock.
 */
#include "browse/worksearch.h"

#include "config/sectiontable.h"
#include "store/qtcompat.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/nominations.h"
#include "store/workfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace lumo {
namespace {

QString commentsFile(const QString &baseFolder)
{
    QString f = baseFolder;
    // Either separator counts as an ending, so "db\" gets no second one. An empty folder gets no
    // slash, which would turn the name into a path at the root.
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    return f + kCommentsFileName;
}

bool inGroup(const WorkReader &work, int group)
{
    // Group 0 is settled before the field is read, so works whose group line is missing or no
    // number pass as well.
    if (group == 0)
        return true;
    bool ok = false;
    const int g = work.field("group").toInt(&ok);
    return ok && g == group;
}

// What one pass over a file gives: whether it is kept, and its row when asked for.
struct Scanned
{
    bool kept = false;
    std::optional<WorkRow> row;
    QByteArray nomination; // the stored value under the file's key
};

// Reads every file once on the work threads: keep(reader) decides; a kept file that
// holds "w" gets its row (when config is given) and its nomination value, from the same
// pass. Candidates must also be of level w and of the group (0: any).
template <typename Keep>
QList<Scanned> scanFiles(const QStringList &files, bool candidatesOnly, int group, const NominationIndex &nominations,
                         const ConfigLines *config, Keep keep, const WorkTick &tick)
{
    // The slots exist before the threads start and call i writes to out[i] alone, so no lock is
    // needed and the order does not depend on which file finishes first.
    QList<Scanned> out = listOfSize<Scanned>(files.size());
    // contentKey() is asked for just when the index holds values, so the larger part is requested
    // only then.
    const int parts = nominations.isEmpty() ? WorkReader::DataBlock : WorkReader::Key;
    // The lambda works on locals by reference and out is returned right after, so this relies on
    // forEachWork coming back once all the calls are done.
    forEachWork(int(files.size()), [&](int i) {
        const WorkReader work(files.at(i), parts);
        Scanned &s = out[i];
        // Level and group are tested before keep, which may be the costlier test. A rejected file
        // leaves its slot as it was made, with kept false.
        if (candidatesOnly && (!work.isWorkLevel() || !inGroup(work, group)))
            return;
        if (!keep(work))
            return;
        s.kept = true;
        // A kept file without "w" stays kept but has no row: keptPaths lists it, keptRows leaves
        // it out.
        if (config && work.hasW()) {
            s.row = workRowOf(*config, work);
            if (!nominations.isEmpty())
                s.nomination = nominations.value(work.contentKey());
        }
    }, tick);
    return out;
}

QStringList keptPaths(const QStringList &files, const QList<Scanned> &scanned)
{
    QStringList found;
    for (int i = 0; i < files.size(); ++i)
        if (scanned.at(i).kept)
            found << files.at(i);
    return found;
}

QList<SearchRow> keptRows(const QList<Scanned> &scanned, const NominationIndex &nominations, const QLocale &locale)
{
    QList<SearchRow> rows;
    for (const Scanned &s : scanned) {
        if (!s.kept || !s.row)
            continue;
        SearchRow r;
        r.row = *s.row;
        // With an empty index the cell stays empty and no text is made from a missing value.
        if (!nominations.isEmpty())
            r.nomination = NominationText(ParseNomination(s.nomination, locale), locale);
        rows.append(std::move(r));
    }
    return rows;
}

QList<QByteArray> searchWords(const QByteArray &text)
{
    QList<QByteArray> words;
    // Two blanks in a row give an empty piece: "Red  Fox" splits into "Red", "" and "Fox" and ends
    // as "red" and "fox". An empty word would be contained in any entry, so it is dropped. Text of
    // blanks alone gives an empty list, on which the callers return early.
    for (const QByteArray &w : cp1251::trimControl(text).split(' '))
        if (!w.isEmpty())
            words << cp1251::toLower(w);
    return words;
}

// Every word occurs in the theme, an author's three names or the nomination value.
bool matchesWords(const WorkReader &work, const QList<QByteArray> &words, const NominationIndex &nominations)
{
    // Entries are kept apart, so a word cannot match across the border of two fields, while
    // different words may match in different entries.
    QList<QByteArray> store;
    store << cp1251::toLower(work.field("theme"));
    // Authors are numbered a1, a2 and so on, and the first missing number ends the loop: with a1
    // and a3 present, a3 is not looked at.
    for (int k = 1;; ++k) {
        const std::optional<Lines> author = work.lines("a" + QByteArray::number(k));
        if (!author)
            break;
        for (int i = 0; i < 3 && i < author->size(); ++i)
            store << cp1251::toLower(author->at(i));
    }
    if (!nominations.isEmpty())
        store << cp1251::toLower(nominations.value(work.contentKey()));
    // Words match as parts of an entry, so "sea" finds "research". One word found nowhere rejects
    // the work.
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
}

QSet<QByteArray> coveredSet(const ConfigLines &config, const QByteArray &code)
{
    // Codes are folded with the same toLower that the section tests apply to the file's field;
    // both sides have to change together.
    QSet<QByteArray> covered;
    for (const QByteArray &c : CoveredSections(config, code))
        covered.insert(cp1251::toLower(c));
    return covered;
}

QStringList allWorkFiles(const QString &baseFolder)
{
    return FindFiles(baseFolder, QStringLiteral("*.ldx"), true);
}

} // namespace

NominationIndex::NominationIndex(const QString &baseFolder)
{
    const QString path = commentsFile(baseFolder);
    if (!QFileInfo(path).isFile())
        return;
    for (const QByteArray &line : readFileLines(path)) {
        // The line is split at its first "=", so "ab=1=2" gives the key "ab" and the value "1=2".
        // Lines without one are passed over.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = cp1251::asciiLower(line.left(eq));
        // insert would replace an earlier value, so the check is what lets the first line win:
        // "K=1" followed by "k=2" keeps "1".
        if (!m_values.contains(key))
            m_values.insert(key, line.mid(eq + 1));
    }
}

QByteArray NominationIndex::value(const QByteArray &contentKey) const
{
    // The key is folded as in the constructor, or mixed-case keys would be missed. An absent key
    // and a line with nothing after "=" both give an empty value.
    return m_values.value(cp1251::asciiLower(contentKey));
}

QByteArray normaliseSearchText(const QByteArray &text)
{
    QByteArray t = cp1251::trimControl(text);
    // One replace pass merges pairs only, so four blanks become two and then one. Each pass
    // shortens the text, so the loop ends.
    while (t.contains("  "))
        t.replace("  ", " ");
    return t;
}

QStringList candidateWorks(const QString &baseFolder, int group)
{
    const QStringList files = allWorkFiles(baseFolder);
    const NominationIndex none{QString()};
    // scanFiles has already tested level and group, so keep accepts the rest. The null config
    // means that no rows are built.
    return keptPaths(files, scanFiles(files, true, group, none, nullptr, [](const WorkReader &) { return true; }, {}));
}

QStringList SearchWorks(const QString &baseFolder, const QByteArray &text, int group)
{
    const QList<QByteArray> words = searchWords(text);
    if (words.isEmpty())
        return {};
    const NominationIndex nominations(baseFolder);
    const QStringList files = allWorkFiles(baseFolder);
    return keptPaths(files, scanFiles(files, true, group, nominations, nullptr, [&](const WorkReader &work) {
        return matchesWords(work, words, nominations);
    }, {}));
}

QList<SearchRow> searchWorkRows(const ConfigLines &config, const QString &baseFolder, const QByteArray &text, int group,
                                const QLocale &locale, const WorkTick &tick)
{
    const QList<QByteArray> words = searchWords(text);
    if (words.isEmpty())
        return {};
    const NominationIndex nominations(baseFolder);
    const QStringList files = allWorkFiles(baseFolder);
    return keptRows(scanFiles(files, true, group, nominations, &config, [&](const WorkReader &work) {
        return matchesWords(work, words, nominations);
    }, tick), nominations, locale);
}

QStringList WorksOfSection(const ConfigLines &config, const QString &baseFolder, const QByteArray &code, int group)
{
    const QSet<QByteArray> covered = coveredSet(config, code);
    // With no covered section no work could match, so the folder is not searched.
    if (covered.isEmpty())
        return {};
    const NominationIndex none{QString()};
    const QStringList files = allWorkFiles(baseFolder);
    return keptPaths(files, scanFiles(files, true, group, none, nullptr, [&](const WorkReader &work) {
        return covered.contains(cp1251::toLower(work.field("section")));
    }, {}));
}

QList<SearchRow> sectionWorkRows(const ConfigLines &config, const QString &baseFolder, const QByteArray &code,
                                 int group, const QLocale &locale, const WorkTick &tick)
{
    const QSet<QByteArray> covered = coveredSet(config, code);
    if (covered.isEmpty())
        return {};
    const NominationIndex nominations(baseFolder);
    const QStringList files = allWorkFiles(baseFolder);
    return keptRows(scanFiles(files, true, group, nominations, &config, [&](const WorkReader &work) {
        return covered.contains(cp1251::toLower(work.field("section")));
    }, tick), nominations, locale);
}

QList<SearchRow> searchListRows(const ConfigLines &config, const QString &baseFolder, const QStringList &files,
                                const QLocale &locale, const WorkTick &tick)
{
    const NominationIndex nominations(baseFolder);
    // The files are taken as given, with no test of level or group; a file drops out just for
    // lacking "w".
    return keptRows(scanFiles(files, false, 0, nominations, &config, [](const WorkReader &) { return true; }, tick),
                    nominations, locale);
}

QByteArray listCell(const SearchRow &row, int column)
{
    // Any column outside 0 to 3 gives the nomination, not just column 4.
    switch (column) {
    case 0: return row.row.section;
    case 1: return row.row.group;
    case 2: return row.row.participant;
    case 3: return row.row.work;
    default: return row.nomination;
    }
}

} // namespace lumo
