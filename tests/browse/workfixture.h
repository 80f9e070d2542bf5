#pragma once
// Small work files in the tagged layout of the data-entry program, for tests.

#include "store/cp1251.h"
#include "testfiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

namespace lumo::test {

struct WorkSpec
{
    QByteArray group = "2";
    QByteArray section = "1.1";
    QByteArray theme = cp("Солнечные часы");
    QByteArray surname = cp("ИВАНОВ");
    QByteArray name = cp("Иван");
    QByteArray patronymic = cp("Иванович");
    QByteArray attachment;  // bytes of one attached file, none when empty
    bool withGroup = true;
};

inline QByteArray workBytes(const WorkSpec &w)
{
    QList<QByteArray> l = {"[level]", "w", "[/level]", "[w]", "[data]"};
    if (w.withGroup)
        l << "[group]" << w.group << "[/group]";
    l << "[section]" << w.section << "[/section]" << "[theme]" << w.theme << "[/theme]";
    for (const char *t : {"description", "result", "perspectives", "science", "problem", "target", "hyp", "imp",
                          "inn", "con", "top", "obj", "met", "dis"})
        l << QByteArray("[") + t + "]" << "" << QByteArray("[/") + t + "]";
    l << "[a1]" << w.surname << w.name << w.patronymic;
    for (int i = 3; i < 25; ++i)
        l << "";
    l << "[/a1]" << "[/data]" << "[files]";
    if (!w.attachment.isEmpty()) {
        l << "[f1]" << "[name]" << "report.doc" << "[/name]" << "[data]";
        const QByteArray hex = w.attachment.toHex().toUpper();
        for (qsizetype i = 0; i < hex.size(); i += 254)
            l << hex.mid(i, 254);
        l << "[/data]" << "[/f1]";
    }
    l << "[/files]" << "[/w]";
    QByteArray out;
    for (const QByteArray &line : l)
        out += line + "\r\n";
    return out;
}

inline void writeWork(const QString &path, const WorkSpec &w = WorkSpec())
{
    writeFile(path, workBytes(w));
}

// A file in the tagged format that is no work (the school information file's level).
inline QByteArray schoolBytes()
{
    return "[level]\r\ns\r\n[/level]\r\n[data]\r\nx\r\n[/data]\r\n";
}

} // namespace lumo::test
