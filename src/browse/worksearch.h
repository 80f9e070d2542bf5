#pragma once

#include "browse/worklist.h"
#include "config/config.h"
#include "store/workpool.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace lumo {

// The stored nomination values of one database folder, read from comments.ldx once
// for a whole listing; looked up as ReadNomination does (first line of a key, key
// letter case ignored).
class NominationIndex
{
public:
    explicit NominationIndex(const QString &baseFolder);
    bool isEmpty() const { return m_values.isEmpty(); }
    // The value for a ContentKey; empty when there is none.
    QByteArray value(const QByteArray &contentKey) const;

private:
    QHash<QByteArray, QByteArray> m_values;
};

// What the search field stores: surrounding blanks removed, runs of blanks made one.
QByteArray normaliseSearchText(const QByteArray &text);

// Every *.ldx file at any depth below baseFolder, in name order, whose "level" is
// exactly "w"; with group != 0 only those whose group line is that whole number.
QStringList candidateWorks(const QString &baseFolder, int group);

// The candidates in which every word of text occurs (letter case ignored) in the
// theme, an author's surname, first name or patronymic, or the stored nomination
// value. An empty text finds nothing and reads no folder.
QStringList SearchWorks(const QString &baseFolder, const QByteArray &text, int group);

// The candidates whose section is one of CoveredSections(code), letter case ignored.
QStringList WorksOfSection(const ConfigLines &config, const QString &baseFolder, const QByteArray &code, int group);

// One row of the search and sections windows.
struct SearchRow
{
    WorkRow row;
    QByteArray nomination; // NominationText, cp1251
};

// The rows of the files in order; a file without "w" is left out. Each file is read
// once, its row and its nomination from the same pass, on the work threads.
QList<SearchRow> searchListRows(const ConfigLines &config, const QString &baseFolder, const QStringList &files,
                                const QLocale &locale = QLocale::system(), const WorkTick &tick = {});

// The rows of SearchWorks and of WorksOfSection, each file read once for the test and
// its row together: the same as searchListRows over their result.
QList<SearchRow> searchWorkRows(const ConfigLines &config, const QString &baseFolder, const QByteArray &text, int group,
                                const QLocale &locale = QLocale::system(), const WorkTick &tick = {});
QList<SearchRow> sectionWorkRows(const ConfigLines &config, const QString &baseFolder, const QByteArray &code,
                                 int group, const QLocale &locale = QLocale::system(), const WorkTick &tick = {});

inline constexpr int kSearchColumns = 5;
// The cell of a column: section, group, participant, work, nomination.
QByteArray listCell(const SearchRow &row, int column);
inline const QString &rowFile(const SearchRow &row)
{
    return row.row.path;
}

} // namespace lumo
