#pragma once

#include "config/config.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>

namespace lumo {

// The works table handed to spreadsheet programs: one row per work and author.
inline constexpr int kTableColumns = 14;
using TableRow = std::array<QString, kTableColumns>;

// The captions of the header row.
const TableRow &workTableHeader();

// The rows of the works in the order given (a list's rows): a work with several authors
// gives one row per author, a work with none one row with empty author cells; a file
// without "w" is left out, as the lists leave it out. Throws IoError when a file cannot
// be read.
QList<TableRow> workTableRows(const ConfigLines &config, const QString &baseFolder, const QStringList &files,
                              const QLocale &locale = QLocale::system());

// The table as CSV for the Russian locale: UTF-8 with a byte-order mark, ";" between
// fields, CR LF after every row, a field quoted when it holds ";", a quotation mark, a
// line break or blanks at an end; a field that would read as a formula ("=", "+", "-"
// or "@" and more after it) starts with an apostrophe.
QByteArray workTableCsv(const QList<TableRow> &rows);
// The table as an .xlsx workbook: bold frozen header row, widths fitted to the text,
// the autofilter on. Throws Error when the workbook cannot be built.
QByteArray workTableXlsx(const QList<TableRow> &rows);

// A name ending in ".csv" (letter case ignored) gets CSV, any other the workbook.
bool isCsvName(const QString &path);
// Writes the table in the form the name asks for, replacing a file there whole or not
// at all. Throws IoError or Error.
void writeWorkTable(const QList<TableRow> &rows, const QString &path);

// "Люмо — работы YYYY-MM-DD.xlsx"
QString defaultTableName(const QDate &date);

} // namespace lumo
