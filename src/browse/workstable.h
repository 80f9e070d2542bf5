#pragma once

#include "browse/worklist.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <utility>

class QKeyEvent;

namespace lumo {

// How one works list is laid out: its captions, the drawn widths (widened where this font
// needs more for a caption), the column that takes the room left over, the column widened
// to its longest text after every fill, and the key the user's widths are kept under from
// one run to the next.
struct WorksColumns
{
    QString settingsKey;
    QStringList captions;
    QList<int> widths; // by column; the rest column's is not used
    int restColumn = 0;
    int fitColumn = 0;
    bool captionsLeft = false; // captions at the left of the header, not centred
};

// The buttons that follow the list: enabled when exactly one row is selected, when at
// least one is, and while the list has rows.
struct WorksButtons
{
    QList<QWidget *> one;
    QList<QWidget *> any;
    QList<QWidget *> listed;
};

// A works list as the database page and the search and sections windows show it: grid
// lines, whole rows selected, several at once; a header click sorts by the list's own
// SortState and the works selected stay selected; Enter asks to view, Delete to delete;
// the buttons follow every change of the selection. The rows themselves are held by
// WorksTableOf, which knows their type.
class WorksTable : public QTableWidget
{
    Q_OBJECT
public:
    WorksTable(const WorksColumns &columns, QWidget *parent);

    void setButtons(WorksButtons buttons);
    // The buttons as the selection and the rows stand now.
    void updateButtons();

    const SortState &sortState() const { return m_sort; }
    // A header click: the sort state turns, the rows follow it and the works selected stay
    // selected; the buttons keep their state, as the selection keeps its size.
    void columnClick(int column);

    // The work file behind each row, in row order.
    QStringList rowFiles() const;
    // The selected rows in row order, and their files.
    QList<int> selectedRows() const;
    QStringList selectedFiles() const;
    // Adds the row to the selection; the buttons follow.
    void addToSelection(int row);
    // Selects the rows of those files that are listed, the others left as they are; the
    // buttons follow.
    void selectFiles(const QStringList &files);

signals:
    void viewRequested();   // Enter
    void deleteRequested(); // Delete

protected:
    void keyPressEvent(QKeyEvent *event) override;

    virtual int heldRows() const = 0;
    virtual QByteArray cellOf(int row, int column) const = 0;
    virtual QString fileOf(int row) const = 0;
    virtual void sortHeldRows(int column, int direction) = 0;

    // Shows every held row, the selection cleared without a signal.
    void showRows();
    void showCell(int row, int column);

private:
    void setUpWidths(const WorksColumns &columns);
    // Widens the column to its longest text (and caption), never narrowing what the user set.
    void fitColumnToText(int column);

    SortState m_sort;
    WorksButtons m_buttons;
    int m_fitColumn = 0;
};

// The list over rows of one type, with listCell and rowFile of its type.
template<typename Row>
class WorksTableOf : public WorksTable
{
public:
    using WorksTable::WorksTable;

    const QList<Row> &rows() const { return m_rows; }
    // Replaces the rows: the selection is cleared and the buttons follow.
    void setRows(QList<Row> rows)
    {
        m_rows = std::move(rows);
        showRows();
        updateButtons();
    }
    // Replaces one row in place, the selection kept.
    void setRow(int row, Row value)
    {
        m_rows[row] = std::move(value);
        for (int c = 0; c < columnCount(); ++c)
            showCell(row, c);
    }
    // Drops one row and its file; the buttons follow.
    void dropRow(int row)
    {
        m_rows.removeAt(row);
        removeRow(row);
        updateButtons();
    }

protected:
    int heldRows() const override { return int(m_rows.size()); }
    QByteArray cellOf(int row, int column) const override { return listCell(m_rows[row], column); }
    QString fileOf(int row) const override { return rowFile(m_rows[row]); }
    void sortHeldRows(int column, int direction) override { sortRows(m_rows, column, direction); }

private:
    QList<Row> m_rows; // row i of the list; its file is rowFiles() entry i
};

} // namespace lumo
