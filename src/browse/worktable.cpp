/*
 * Turns a list of work files into a table with a row for each author and writes it as CSV or as an
 * Excel workbook. workTableRows reads the files on the work threads and returns the rows in file
 * order; writeWorkTable picks the format by the path's ending and has all the bytes made before it
 * opens the target. Columns are tied together by position alone, so the Column enum,
 * workTableHeader and kTableColumns have to change together. Failures in making or writing the
 * output are thrown.
 */
#include "browse/worktable.h"

#include "browse/worksearch.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/nominations.h"
#include "store/tagged.h"
#include "store/tempfolder.h"
#include "store/workfile.h"
#include "store/workpool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <optional>
#include <vector>

namespace lumo {
namespace {

QString text(const QByteArray &cp1251Text) { return cp1251::toUnicode(cp1251Text); }

// The non-empty parts joined by single blanks.
QString joinNames(std::initializer_list<QByteArray> parts)
{
    // Parts that are blank after trimming are left out, so "A", " " and "B" give "A B" with a
    // single blank.
    QStringList out;
    for (const QByteArray &p : parts) {
        const QString t = text(p).trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out.join(QLatin1Char(' '));
}

// The values are indexes into a TableRow, from Group at 0 to File at 13, and follow the order of
// the captions in workTableHeader. A column added in one place alone would shift the data under
// the wrong captions.
enum Column { Group, Code, Caption, Title, Surname, Name, Patronymic, Birth, Class, School, Mail, Supervisors, Nomination, File };

// Spreadsheets keep at most this many characters in a cell.
constexpr int kMaxCellLength = 32767;

} // namespace

const TableRow &workTableHeader()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const TableRow header = {
        QStringLiteral("Возрастная группа"), QStringLiteral("Код секции"), QStringLiteral("Секция"),
        QStringLiteral("Название работы"), QStringLiteral("Фамилия"), QStringLiteral("Имя"),
        QStringLiteral("Отчество"), QStringLiteral("Дата рождения"), QStringLiteral("Класс"),
        QStringLiteral("Учебное заведение"), QStringLiteral("Электронная почта"),
        QStringLiteral("Научные руководители"), QStringLiteral("Номинация"), QStringLiteral("Файл работы")};
    return header;
}

QList<TableRow> workTableRows(const ConfigLines &config, const QString &baseFolder, const QStringList &files,
                              const QLocale &locale)
{
    const NominationIndex nominations(baseFolder);
    // One pass over each file, on the work threads; the rows of each work in its own slot,
    // so that the table comes out in the files' order.
    const int count = int(files.size());
    // Each call fills just the element of its own file, and the vector is not resized while the
    // threads run, so no lock is needed.
    std::vector<QList<TableRow>> rowsOf(static_cast<size_t>(count));
    forEachWork(count, [&](int i) {
        const QString &path = files.at(i);
        const WorkReader reader(path, nominations.isEmpty() ? WorkReader::DataBlock : WorkReader::Key);
        // A file without "w" leaves its slot empty and adds no row to the table.
        if (!reader.hasW())
            return;
        // What the authors of a work share is filled in once here and copied into each author's
        // row below.
        TableRow work;
        work[Group] = text(reader.field("group"));
        const QByteArray code = reader.field("section");
        work[Code] = text(code);
        work[Caption] = text(SectionCaption(config, code));
        work[Title] = text(reader.field("theme"));
        QStringList supervisors;
        // Names "A B" with the position "docent" give "A B, docent"; a position without names
        // stands alone, with no comma before it. A record with neither is skipped, so the "; "
        // between supervisors never encloses an empty entry.
        for (const TDataTeach &t : reader.supervisors()) {
            QString one = joinNames({t[0], t[1], t[2]});
            const QString position = text(t[3]).trimmed();
            if (!position.isEmpty())
                one += (one.isEmpty() ? QString() : QStringLiteral(", ")) + position;
            if (!one.isEmpty())
                supervisors << one;
        }
        work[Supervisors] = supervisors.join(QStringLiteral("; "));
        if (!nominations.isEmpty())
            work[Nomination] =
                text(NominationText(ParseNomination(nominations.value(reader.contentKey()), locale), locale));
        work[File] = QFileInfo(path).fileName();

        QList<TableRow> &out = rowsOf[size_t(i)];
        const QList<TDataChild> authors = reader.authors();
        // A work without authors still gets one row, with its author columns empty; the loop below
        // then does nothing.
        if (authors.isEmpty())
            out.append(work);
        // Three authors give three rows that repeat the work's own columns. The indexes into a
        // follow the author record and not the table, which is why a[7] and a[6] seem out of
        // order.
        for (const TDataChild &a : authors) {
            TableRow row = work;
            row[Surname] = text(a[0]);
            row[Name] = text(a[1]);
            row[Patronymic] = text(a[2]);
            row[Birth] = text(a[3]);
            row[Class] = text(a[7]);
            row[School] = text(a[6]);
            row[Mail] = text(a[21]);
            out.append(row);
        }
    });
    QList<TableRow> rows;
    // Room for one row per file is just a start; works with several authors make the list grow.
    rows.reserve(files.size());
    for (const QList<TableRow> &one : rowsOf)
        rows.append(one);
    return rows;
}

QByteArray workTableCsv(const QList<TableRow> &rows)
{
    QString out;
    const auto add = [&out](const TableRow &row) {
        for (int c = 0; c < kTableColumns; ++c) {
            if (c > 0)
                out += QLatin1Char(';');
            // A copy, as the field may be changed. The apostrophe goes in before the quoting test,
            // so "=1;2" first becomes '=1;2 and the quotes then enclose both. A lone sign such as
            // "-" is left as it is.
            QString f = row[c];
            // A spreadsheet would run a field that starts like a formula, and what pupils
            // type is outside input: such a field gets the apostrophe that keeps it text.
            if (f.size() > 1 && QStringLiteral("=+-@").contains(f.front()))
                f.prepend(QLatin1Char('\''));
            // The separator, a quote or a line break inside a field would break up the row, and
            // blanks at its ends could be trimmed by a reader, so such fields are quoted.
            const bool quote = f.contains(QLatin1Char(';')) || f.contains(QLatin1Char('"'))
                               || f.contains(QLatin1Char('\r')) || f.contains(QLatin1Char('\n'))
                               || (!f.isEmpty() && (f.front().isSpace() || f.back().isSpace()));
            if (quote) {
                QString q = f;
                // A quote inside a quoted field is written twice: a"b becomes "a""b".
                q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                out += QLatin1Char('"') + q + QLatin1Char('"');
            } else {
                out += f;
            }
        }
        out += QStringLiteral("\r\n");
    };
    add(workTableHeader());
    for (const TableRow &r : rows)
        add(r);
    // The three bytes in front are the UTF-8 byte order mark, by which spreadsheets recognise the
    // encoding and show Cyrillic text properly.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QByteArray workTableXlsx(const QList<TableRow> &rows)
{
    // The library writes a file of its own naming: a private temporary one, read back.
    const QString folder = TempFolder();
    QDir().mkpath(folder);
    // The temporary file is removed when target goes out of scope, on a throw as well, so its
    // content has to be read before the return.
    QTemporaryFile target(QDir(folder).filePath(QStringLiteral("table-XXXXXX.xlsx")));
    if (!target.open())
        throw IoError::cannotWrite(target.fileTemplate());
    const QByteArray targetPath = QFile::encodeName(target.fileName());
    // The options keep a bare pointer into this array, so it has to live until workbook_close. It
    // is not const because the field takes a char pointer.
    QByteArray tmpdir = QFile::encodeName(folder);

    lxw_workbook_options options = {};
    options.tmpdir = tmpdir.data();
    lxw_workbook *book = workbook_new_opt(targetPath.constData(), &options);
    if (!book)
        throw Error(QStringLiteral("Не удалось начать таблицу: недостаточно памяти."));
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Работы");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);

    // Collects the longest cell of each column in characters, caption included, for the column
    // widths set below.
    std::array<int, kTableColumns> widths{};
    const auto put = [&](lxw_row_t r, const TableRow &row, lxw_format *format) {
        for (int c = 0; c < kTableColumns; ++c) {
            const QString cell = row[c].left(kMaxCellLength);
            widths[c] = qMax(widths[c], int(cell.size()));
            // Empty cells are not written, except in the header row, where the format has to be
            // kept.
            if (cell.isEmpty() && !format)
                continue;
            // Written as a string, so a field that starts with "=" stays text here without the
            // apostrophe the CSV needs.
            worksheet_write_string(sheet, r, lxw_col_t(c), cell.toUtf8().constData(), format);
        }
    };
    put(0, workTableHeader(), bold);
    lxw_row_t r = 1;
    for (const TableRow &row : rows)
        put(r++, row, nullptr);
    // Runs after all the rows, when the longest cells are known. Two characters are added and the
    // result is kept within 6 and 80: a length of 3 gives 6, 10 gives 12 and 200 gives 80.
    for (int c = 0; c < kTableColumns; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qBound(6, widths[c] + 2, 80), nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    // Row 0 is the header, so rows.size() is the number of the last data row: five rows make the
    // filter span 0 to 5.
    worksheet_autofilter(sheet, 0, 0, lxw_row_t(rows.size()), kTableColumns - 1);

    // Closing is what writes the file, and it frees the book with its sheet and format even when
    // it fails, so none of them may be used after this.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        throw Error(QStringLiteral("Не удалось составить таблицу: %1.").arg(QString::fromUtf8(lxw_strerror(result))));
    QFile written(target.fileName());
    if (!written.open(QIODevice::ReadOnly))
        throw IoError::cannotRead(target.fileName());
    return written.readAll();
}

bool isCsvName(const QString &path)
{
    // Letter case does not matter, so "A.CSV" counts too. Any other name, even one without an
    // ending, gets a workbook.
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

void writeWorkTable(const QList<TableRow> &rows, const QString &path)
{
    // Made before the target is opened, so a failure in building the table leaves an existing file
    // as it was.
    const QByteArray bytes = isCsvName(path) ? workTableCsv(rows) : workTableXlsx(rows);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw IoError::cannotWrite(path);
    // QSaveFile writes beside the target and replaces it at commit. A short write skips the
    // commit, and the old file stays.
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw IoError::cannotWrite(path);
}

QString defaultTableName(const QDate &date)
{
    // Year first with padded month and day, so the names sort by date. An invalid date leaves its
    // place empty.
    return QStringLiteral("Люмо — работы %1.xlsx").arg(date.toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace lumo
