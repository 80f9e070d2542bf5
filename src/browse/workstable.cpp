/*
 * Shows rows held by a subclass as a table and keeps sorting, selection, column widths and buttons
 * in step with them. The rows are reached through heldRows, cellOf, fileOf and sortHeldRows, and
 * showRows copies them into table items. Held rows and table rows have to agree in number and
 * order, because a selected row number is used directly as an index into the held rows. Buttons
 * follow the selection model's signal, or a direct call of updateButtons where that signal was
 * blocked.
 */
#include "browse/workstable.h"

#include "store/cp1251.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <utility>

namespace lumo {
namespace {

// Loading and saving both build the key here, so they cannot drift apart: "search" gives
// "lists/search/widths".
QString widthsKey(const QString &settingsKey)
{
    return QStringLiteral("lists/") + settingsKey + QStringLiteral("/widths");
}

} // namespace

// Nothing in the constructor may lead to heldRows or the other pure virtual methods, since the
// subclass that implements them is not built yet.
WorksTable::WorksTable(const WorksColumns &columns, QWidget *parent)
    : QTableWidget(0, int(columns.captions.size()), parent), m_fitColumn(columns.fitColumn)
{
    setHorizontalHeaderLabels(columns.captions);
    // A caption too long for its column is cut in the header, and the tooltip still gives it
    // whole.
    for (int c = 0; c < columnCount(); ++c)
        horizontalHeaderItem(c)->setToolTip(columns.captions.at(c));
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    if (columns.captionsLeft)
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // This has to come before setUpWidths, which measures saved widths against this minimum.
    header->setMinimumSectionSize(20);
    setUpWidths(columns);

    connect(header, &QHeaderView::sectionClicked, this, &WorksTable::columnClick);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &WorksTable::updateButtons);
}

void WorksTable::setUpWidths(const WorksColumns &columns)
{
    QHeaderView *header = horizontalHeader();
    const QFontMetrics fm(header->font());
    // The wider of the drawn width and the caption plus 24 wins: drawn 90 with a caption of 80
    // gives 104. A column without an entry in widths counts as 0 and so takes its caption's width.
    for (int c = 0; c < columnCount(); ++c)
        if (c != columns.restColumn)
            header->resizeSection(c, qMax(columns.widths.value(c), fm.horizontalAdvance(columns.captions.at(c)) + 24));
    // The last column stretches as a header stretches its last; another one takes the room
    // between its neighbours.
    if (columns.restColumn == columnCount() - 1)
        header->setStretchLastSection(true);
    else
        header->setSectionResizeMode(columns.restColumn, QHeaderView::Stretch);
    header->setSortIndicatorShown(false);

    // The widths the user gave last time; the rest column's is no choice of the user's.
    const QStringList saved =
        QSettings(QStringLiteral("Lumo"), QStringLiteral("lumo")).value(widthsKey(columns.settingsKey)).toStringList();
    // Both limits are checked because the stored list may have another number of columns than this
    // table. An entry that is no number or lies below the minimum leaves the width set above.
    for (int c = 0; c < saved.size() && c < columnCount(); ++c) {
        bool ok = false;
        const int width = saved.at(c).toInt(&ok);
        if (c != columns.restColumn && ok && width >= header->minimumSectionSize())
            header->resizeSection(c, width);
    }
    // Connected after the resizing above, so that setting up does not write to the settings. All
    // columns are stored, the rest column too, so that an entry's position stays its column number
    // when read back.
    connect(header, &QHeaderView::sectionResized, this, [header, key = columns.settingsKey] {
        QStringList widths;
        for (int c = 0; c < header->count(); ++c)
            widths << QString::number(header->sectionSize(c));
        QSettings(QStringLiteral("Lumo"), QStringLiteral("lumo")).setValue(widthsKey(key), widths);
    });
}

void WorksTable::setButtons(WorksButtons buttons)
{
    // The widgets are just remembered; their enabled state changes at the next updateButtons.
    m_buttons = std::move(buttons);
}

void WorksTable::updateButtons()
{
    const qsizetype selected = selectionModel()->selectedRows().size();
    for (QWidget *b : std::as_const(m_buttons.one))
        b->setEnabled(selected == 1);
    for (QWidget *b : std::as_const(m_buttons.any))
        b->setEnabled(selected >= 1);
    for (QWidget *b : std::as_const(m_buttons.listed))
        b->setEnabled(heldRows() > 0);
}

void WorksTable::columnClick(int column)
{
    // The state turns and the arrow moves even for an empty or one-row list; the return below
    // skips just the reordering.
    m_sort.click(column);
    QHeaderView *header = horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, m_sort.direction > 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (heldRows() < 2)
        return;
    // The files are noted before sorting because row numbers lose their meaning with it: a work
    // selected at row 0 may stand at row 5 afterwards and is found again by its file.
    const QStringList selected = selectedFiles();
    sortHeldRows(column, m_sort.direction);
    showRows();
    // The blocker inside showRows ended with that call, so selecting again needs its own to keep
    // updateButtons from running.
    const QSignalBlocker block(selectionModel());
    selectFiles(selected);
}

QStringList WorksTable::rowFiles() const
{
    QStringList files;
    for (int r = 0; r < heldRows(); ++r)
        files << fileOf(r);
    return files;
}

QList<int> WorksTable::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row();
    // The selection model promises no order for its rows, while callers are given row order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList WorksTable::selectedFiles() const
{
    QStringList files;
    for (int r : selectedRows())
        files << fileOf(r);
    return files;
}

void WorksTable::addToSelection(int row)
{
    selectionModel()->select(model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void WorksTable::selectFiles(const QStringList &files)
{
    if (files.isEmpty() || heldRows() == 0)
        return;
    // A set keeps each lookup cheap, as the loops below ask once or twice for each row.
    const QSet<QString> wanted(files.begin(), files.end());
    // One selection of runs of rows: a sorted list of thousands selects at once.
    QItemSelection selection;
    const int last = columnCount() - 1;
    for (int r = 0; r < heldRows(); ++r) {
        if (!wanted.contains(fileOf(r)))
            continue;
        // Neighbouring hits are joined into one range: wanted rows 2, 3, 4 and 7 give the ranges 2
        // to 4 and 7 to 7. Setting r to end lets the loop go on behind the range.
        int end = r;
        while (end + 1 < heldRows() && wanted.contains(fileOf(end + 1)))
            ++end;
        selection.select(model()->index(r, 0), model()->index(end, last));
        r = end;
    }
    selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void WorksTable::keyPressEvent(QKeyEvent *event)
{
    // Keys on the list itself, so that a button elsewhere keeps its own Enter.
    if (!(event->modifiers() & ~Qt::KeypadModifier)) {
        // The keypad's Enter arrives with KeypadModifier, so that one modifier is let through.
        // With Ctrl, Shift or Alt held the key goes on to the base class.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            emit viewRequested();
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            emit deleteRequested();
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

void WorksTable::showRows()
{
    // Clearing and removing rows would signal changes while the table is half filled. Whoever
    // calls this has to bring the buttons up to date or restore the selection afterwards.
    const QSignalBlocker block(selectionModel());
    clearSelection();
    setRowCount(heldRows());
    for (int r = 0; r < heldRows(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            showCell(r, c);
    // This comes last because it measures the texts of the items just filled.
    fitColumnToText(m_fitColumn);
}

void WorksTable::showCell(int row, int column)
{
    const QString text = cp1251::toUnicode(cellOf(row, column));
    QTableWidgetItem *cell = item(row, column);
    // An existing item is reused on a refill. A new one gets flags without editing, and setItem
    // hands its ownership to the table.
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, column, cell);
    }
    cell->setText(text);
    cell->setToolTip(text);
}

// The limit is two thirds of the visible width but at least 240: a view 900 wide allows 600, one
// 300 wide allows 240 and not 200. A column already wider than the result keeps its width.
void WorksTable::fitColumnToText(int column)
{
    const QFontMetrics fm(font());
    int widest = 0;
    if (const QTableWidgetItem *caption = horizontalHeaderItem(column))
        widest = QFontMetrics(horizontalHeader()->font()).horizontalAdvance(caption->text()) + 24;
    for (int r = 0; r < rowCount(); ++r)
        if (const QTableWidgetItem *cell = item(r, column))
            widest = qMax(widest, fm.horizontalAdvance(cell->text()) + 12);
    // A caption of a whole paragraph would push the other columns out of sight: past
    // two thirds of the list it is elided, and its tooltip shows it whole.
    widest = qMin(widest, qMax(240, viewport()->width() * 2 / 3));
    QHeaderView *header = horizontalHeader();
    if (widest > header->sectionSize(column))
        header->resizeSection(column, widest);
}

} // namespace lumo
