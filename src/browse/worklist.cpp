/*
 * Builds the rows of a works list from the files of one group folder or of every subfolder, then
 * orders and searches them. The paths are collected first, the files are read into slots matching
 * their positions, and the empty slots are dropped, so rows keep the order of the file list. Cell
 * texts stay in cp1251, which is why comparing and lower-casing go through the cp1251 helpers.
 */
#include "browse/worklist.h"

#include "store/cp1251.h"
#include "store/database.h"
#include "store/qtcompat.h"
#include "store/workfile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

namespace lumo {

std::optional<WorkRow> readWorkRow(const ConfigLines &config, const QString &path)
{
    // A file that vanished after the folder was listed gives no row instead of an error from the
    // reader.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return workRowOf(config, WorkReader(path));
}

std::optional<WorkRow> workRowOf(const ConfigLines &config, const WorkReader &work)
{
    // This test must stay ahead of the headline, which is dereferenced below without a check.
    if (!work.hasW())
        return std::nullopt;
    const std::optional<WorkHeadline> h = WorkHeadline::of(work);
    const QString &path = work.path();
    WorkRow row;
    row.path = path;
    row.group = h->group.value_or(QByteArray());
    if (h->section)
        row.section = "(" + *h->section + ") " + SectionCaption(config, *h->section);
    if (h->a1) {
        // Only the lines that are there: a record cut short shows no trailing blanks.
        row.participant = h->a1->mid(0, 3).join(' ');
    }
    row.work = h->theme.value_or(QByteArray());
    return row;
}

QStringList groupListFiles(const QString &baseFolder, int group)
{
    QStringList files;
    // Group 0 stands for all subfolders; a group whose folder does not exist gives an empty list.
    if (group != 0) {
        const QString folder = GroupFolder(baseFolder, group);
        if (QFileInfo(folder).isDir())
            files = ListFiles(folder, QStringLiteral("*.ldx"));
        return files;
    }
    for (const QString &folder : ListSubfolders(baseFolder))
        files += ListFiles(folder, QStringLiteral("*.ldx"));
    return files;
}

QList<WorkRow> groupListRows(const ConfigLines &config, const QString &baseFolder, int group, const WorkTick &tick)
{
    const QStringList files = groupListFiles(baseFolder, group);
    // The list has its full size before reading starts, so each call writes only its own slot and
    // the order in which reads finish does not matter.
    QList<std::optional<WorkRow>> read = listOfSize<std::optional<WorkRow>>(files.size());
    forEachWork(int(files.size()), [&](int i) { read[i] = readWorkRow(config, files.at(i)); }, tick);
    QList<WorkRow> rows;
    for (std::optional<WorkRow> &row : read)
        if (row)
            rows.append(std::move(*row));
    return rows;
}

QList<int> sortOrder(const QList<QByteArray> &keys, int direction)
{
    QList<int> order = listOfSize<int>(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Both directions use a strict comparison, so equal keys compare false and the stable sort
    // keeps their order; reversing a finished order would flip them. Keys b, a, c give 2, 0, 1 for
    // +1 and 1, 0, 2 for -1.
    std::stable_sort(order.begin(), order.end(), [&keys, direction](int a, int b) {
        const int c = cp1251::compareText(keys[a], keys[b]);
        return direction > 0 ? c > 0 : c < 0;
    });
    return order;
}

QByteArray listCell(const WorkRow &row, int column)
{
    switch (column) {
    case 0: return row.group;
    case 1: return row.section;
    case 2: return row.participant;
    default: return row.work;
    }
}

int FindNextParticipant(const QList<WorkRow> &rows, int firstSelected, const QByteArray &text)
{
    const QByteArray needle = cp1251::toLower(text);
    // The search does not wrap: with the last row selected the loop never runs and the result is
    // -1. An empty text matches the first row tried.
    for (int i = firstSelected < 0 ? 0 : firstSelected + 1; i < rows.size(); ++i) {
        const WorkRow &r = rows[i];
        if (cp1251::toLower(r.participant).contains(needle) || cp1251::toLower(r.work).contains(needle))
            return i;
    }
    return -1;
}

} // namespace lumo
