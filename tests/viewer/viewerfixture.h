#pragma once
// Small files for the viewer's tests: works written by the data-entry program's writer,
// school files in their 23-line layout.

#include "store/cp1251.h"
#include "store/workwriter.h"
#include "testfiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

namespace lumo::test {

inline TDataChild author(const char *surname, const char *name, const char *patronymic)
{
    TDataChild a;
    a[0] = cp(surname);
    a[1] = cp(name);
    a[2] = cp(patronymic);
    a[4] = "(351)123-45-67";
    a[6] = cp("МОУ лицей №31");
    a[7] = cp("10 класс");
    a[21] = "pupil@example.ru";
    return a;
}

inline TDataTeach supervisor(const char *surname, const char *position)
{
    TDataTeach t;
    t[0] = cp(surname);
    t[1] = cp("Анна");
    t[2] = cp("Сергеевна");
    t[3] = cp(position);
    return t;
}

// Group 3, section 1.4, one author whose father is filled and mother is not, one supervisor.
inline WorkRecord sampleWork()
{
    WorkRecord r;
    r.group = 3;
    r.section = "1.4";
    r.theme = cp("Прочность композитов");
    r.texts.insert("description", {cp("Первая строка"), cp("Вторая строка")});
    r.texts.insert("perspectives", {cp("Дальше")});
    TDataChild a = author("ИВАНОВ", "Иван", "Иванович");
    a[13] = cp("Иванов");
    a[14] = cp("Пётр");
    a[15] = cp("Сергеевич");
    a[16] = "(351)222-33-44";
    r.authors << a;
    r.supervisors << supervisor("ПЕТРОВА", "учитель физики");
    return r;
}

inline QByteArray crlf(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// A file of the school information layout with the given level and data lines.
inline QByteArray sheetFile(const QByteArray &level, const QList<QByteArray> &data)
{
    return crlf(QList<QByteArray>{"[level]", level, "[/level]", "[data]"} + data + QList<QByteArray>{"[/data]"});
}

inline QList<QByteArray> schoolData()
{
    QList<QByteArray> d;
    for (const char *s : {"МОУ лицей №31", "ул. Кирова, 15", "(351)263-12-34", "lyceum@example.ru", "Петров", "Сергей",
                          "Иванович", "(351)263-12-35", "(351)777-88-99", "Кузнецова", "Ольга", "Викторовна",
                          "(351)263-12-30", "(351)263-12-31", "МОУ", "лицей", "31", "Челябинск"})
        d << cp(s);
    return d;
}

} // namespace lumo::test
