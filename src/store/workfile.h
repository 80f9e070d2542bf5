#pragma once

#include "store/tagged.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace lumo {

// One author: 25 strings in the order of the author dialog's fields.
using TDataChild = std::array<QByteArray, 25>;
// One supervisor: 6 strings.
using TDataTeach = std::array<QByteArray, 6>;

// Record conversions: index i takes line i while the list has it; the rest keep their value.
void linesToRecord(const Lines &lines, TDataChild &record);
void linesToRecord(const Lines &lines, TDataTeach &record);
Lines recordToLines(const TDataChild &record);
Lines recordToLines(const TDataTeach &record);

// Reads the fields of one work file. It locates "w" over the whole file and "data"
// inside it once; every field read rescans the file from its start within that range.
// Throws IoError when the file cannot be opened.
class WorkReader
{
public:
    explicit WorkReader(const QString &path);

    const QString &path() const { return m_path; }
    // HasTag "w" over the whole file.
    bool hasW() const { return m_w.found(); }
    TagRange wRange() const { return m_w; }
    TagRange dataRange() const { return m_data; }

    // Lines of a tag inside the data block; none when there is no data block or tag.
    std::optional<Lines> lines(const QByteArray &tag) const;
    // Line 0 of a tag inside the data block; empty when missing.
    QByteArray field(const QByteArray &tag) const;
    bool has(const QByteArray &tag) const;
    // a1, a2, ... while the next number is there.
    QList<TDataChild> authors() const;
    QList<TDataTeach> supervisors() const;
    // Lines 0, 1 and 2 of a1 joined by single blanks (missing lines read as empty).
    QByteArray firstAuthorName() const;

private:
    QString m_path;
    TagRange m_w;
    TagRange m_data;
};

// The level test: line 0 of "level" over the whole file is exactly "w". False for a
// missing file.
bool IsWorkLevel(const QString &path);

// The 14 descriptive text tags in file order.
const QList<QByteArray> &workTextTags();

} // namespace lumo
