#pragma once

#include "config/config.h"
#include "store/workpool.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace lumo {

// One row of a works list: the cell texts (cp1251) and the work file behind the row.
struct WorkRow
{
    QByteArray group;
    QByteArray section;
    QByteArray participant;
    QByteArray work;
    QString path;
};

// The row of one work file; none when the file holds no "w" tag. Missing fields give
// empty texts. Throws IoError when the file cannot be read.
std::optional<WorkRow> readWorkRow(const ConfigLines &config, const QString &path);
// The row of a work already read; none when it holds no "w" tag.
class WorkReader;
std::optional<WorkRow> workRowOf(const ConfigLines &config, const WorkReader &work);

// The work files the main list shows for a group (0 = every subfolder of the base
// folder), files directly inside the group folders only, in name order.
QStringList groupListFiles(const QString &baseFolder, int group);
// FillGroupList: the rows of those files, each read once on the work threads; files
// without "w" are left out.
QList<WorkRow> groupListRows(const ConfigLines &config, const QString &baseFolder, int group,
                             const WorkTick &tick = {});

// The sort state of one list window, kept for the whole run.
struct SortState
{
    int column = 0;
    int direction = +1;

    // A header click: the same column reverses, another column starts at +1.
    void click(int c)
    {
        direction = (c == column) ? -direction : +1;
        column = c;
    }
};

// The order rows take for their keys: direction +1 greatest first, -1 smallest first;
// equal keys keep their order. Returns, for each new position, the old row index.
QList<int> sortOrder(const QList<QByteArray> &keys, int direction);

// The main list's cell of a row by column: group, section, participant, work.
QByteArray listCell(const WorkRow &row, int column);
inline const QString &rowFile(const WorkRow &row)
{
    return row.path;
}

// The rows put in the order of their cells in column (listCell), as sortOrder has it.
template<typename Row>
void sortRows(QList<Row> &rows, int column, int direction)
{
    QList<QByteArray> keys;
    keys.reserve(rows.size());
    for (const Row &r : rows)
        keys << listCell(r, column);
    QList<Row> sorted;
    sorted.reserve(rows.size());
    for (int i : sortOrder(keys, direction))
        sorted << rows[i];
    rows = std::move(sorted);
}

// FindNextParticipant: from the row after firstSelected (or row 0 when it is -1) down,
// the first row whose participant or work text, lower-cased, holds the lower-cased
// text; -1 when none does.
int FindNextParticipant(const QList<WorkRow> &rows, int firstSelected, const QByteArray &text);

} // namespace lumo
