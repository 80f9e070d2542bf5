#pragma once

#include <QString>
#include <functional>

class QTableWidget;

namespace lumo {

// What every works list does alike: Delete deletes, Enter views, the columns keep the
// widths the user gave them from one run to the next (under settingsKey), and the
// sorted column shows its arrow.
void setUpWorksList(QTableWidget *list, const QString &settingsKey, std::function<void()> view,
                    std::function<void()> remove);
// Widens a column to its longest text (and caption), never narrowing what the user set.
void fitColumnToText(QTableWidget *list, int column);
// direction as SortState has it: +1 greatest first.
void showSortArrow(QTableWidget *list, int column, int direction);

} // namespace lumo
