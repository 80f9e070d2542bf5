/*
 * Turns the "data" lines of a school or district file into titled groups of labelled fields. A
 * line's meaning is its position alone: 0 to 8 are common to both kinds, and a school also uses 9
 * to 13 and 17. officeSheet builds the common groups, and schoolSheet extends them.
 */
#include "viewer/sheetview.h"

#include "store/cp1251.h"

namespace lumo {

namespace {

QString line(const Lines &data, int i)
{
    // A short file is allowed: an index past its end gives empty text.
    return i < data.size() ? cp1251::toUnicode(data[i]) : QString();
}

QString names(const Lines &data, int first)
{
    // The two blanks are added even when lines are missing, so three absent names give two blanks,
    // not an empty string.
    return line(data, first) + QLatin1Char(' ') + line(data, first + 1) + QLatin1Char(' ') + line(data, first + 2);
}

// Name, address, phone, e-mail; then the coordinator: three names and two phones.
QList<SheetGroup> officeSheet(const Lines &data, const QString &office)
{
    return {
        {office,
         {{QStringLiteral("edt_name"), QStringLiteral("Название:"), line(data, 0)},
          {QStringLiteral("edt_addr"), QStringLiteral("Адрес:"), line(data, 1)},
          {QStringLiteral("edt_phone"), QStringLiteral("Телефон:"), line(data, 2)},
          {QStringLiteral("edt_mail"), QStringLiteral("E-Mail:"), line(data, 3)}}},
        {QStringLiteral("Координатор программы"),
         {{QStringLiteral("edt_coordinator"), QStringLiteral("ФИО:"), names(data, 4)},
          {QStringLiteral("edt_workphone"), QStringLiteral("Телефон (раб):"), line(data, 7)},
          {QStringLiteral("edt_homephone"), QStringLiteral("Телефон (дом):"), line(data, 8)}}},
    };
}

} // namespace

QList<SheetGroup> schoolSheet(const Lines &data)
{
    QList<SheetGroup> sheet = officeSheet(data, QStringLiteral("Учебное заведение"));
    sheet[0].fields.append({QStringLiteral("edt_city"), QStringLiteral("Город:"), line(data, 17)});
    sheet.append({QStringLiteral("Директор школы"),
                  {{QStringLiteral("edt_director"), QStringLiteral("ФИО:"), names(data, 9)},
                   {QStringLiteral("edt_secretary"), QStringLiteral("Телефон секретаря:"), line(data, 12)},
                   {QStringLiteral("edt_fax"), QStringLiteral("Факс:"), line(data, 13)}}});
    return sheet;
}

QList<SheetGroup> districtSheet(const Lines &data)
{
    return officeSheet(data, QStringLiteral("Районное отделение"));
}

Lines readSheetData(const QString &path)
{
    // A file without the tag gives the same empty list as a tag without lines, and so a sheet of
    // blank values.
    return ReadTag(path, "data").value_or(Lines());
}

} // namespace lumo
