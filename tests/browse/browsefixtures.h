/*
 * Writes minimal work and school files as bracketed tags, one item to a line, so that browsing
 * tests can set up a base without the real writer. A test fills a WorkSpec, with author() building
 * its author lists, and passes it to writeWork(); names() then shortens result paths for
 * comparison.
 */
#pragma once

// Small work and school files for the browsing tests, in the layout the data-entry
// program writes (cp1251, CR LF).

#include "store/cp1251.h"
#include "testfiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumo::test {

struct WorkSpec
{
    QString group = QStringLiteral("1");
    QString section = QStringLiteral("1.1");
    QString theme = QStringLiteral("Тема");
    QList<QStringList> authors; // each: surname, first name, patronymic, ... (up to 25)
    QString level = QStringLiteral("w");
};

inline void writeWork(const QString &path, const WorkSpec &w)
{
    QByteArray t;
    auto line = [&t](const QString &s) { t += cp(s) + "\r\n"; };
    auto tag = [&](const QString &name, const QStringList &lines) {
        line(QLatin1Char('[') + name + QLatin1Char(']'));
        for (const QString &l : lines)
            line(l);
        line(QStringLiteral("[/") + name + QLatin1Char(']'));
    };
    tag(QStringLiteral("level"), {w.level});
    line(QStringLiteral("[w]"));
    line(QStringLiteral("[data]"));
    tag(QStringLiteral("group"), {w.group});
    tag(QStringLiteral("section"), {w.section});
    tag(QStringLiteral("theme"), {w.theme});
    for (int k = 0; k < w.authors.size(); ++k) {
        // Padded on a copy, so the spec stays as given and short author lists still yield 25
        // lines; a field is known by its line position.
        QStringList fields = w.authors[k];
        while (fields.size() < 25)
            fields << QString();
        // Tags count from 1: the author at index 0 goes into [a1].
        tag(QStringLiteral("a%1").arg(k + 1), fields);
    }
    line(QStringLiteral("[/data]"));
    line(QStringLiteral("[/w]"));
    writeFile(path, t);
}

// An author with school (field 6) and form (field 7).
inline QStringList author(const QString &surname, const QString &name, const QString &patronymic,
                          const QString &school = QString(), const QString &form = QString())
{
    return {surname, name, patronymic, QString(), QString(), QString(), school, form};
}

// The folder must end with a slash, because the file name is appended directly.
inline void writeSchool(const QString &baseFolder, const QString &caption)
{
    writeFile(baseFolder + QStringLiteral("info.ldx"),
               cp(QStringLiteral("[level]\r\ns\r\n[/level]\r\n[data]\r\n%1\r\n[/data]\r\n").arg(caption)));
}

// Cuts by length without comparing the prefix: with base "/tmp/b/" (7 characters),
// "/tmp/b/2/a.ldx" becomes "2/a.ldx".
inline QStringList names(const QStringList &paths, const QString &base)
{
    QStringList out;
    for (const QString &p : paths)
        out << p.mid(base.size());
    return out;
}

} // namespace lumo::test
