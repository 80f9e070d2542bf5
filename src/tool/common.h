#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumo::tool {

// Thrown for wrong usage or a failure: one line on stderr, exit status 2.
struct UsageError
{
    QString message;
};

struct Command
{
    const char *name;
    const char *synopsis;
    std::function<int(QStringList)> run; // empty: not there yet
};

const std::vector<Command> &commands();

// UTF-8 argument to code page 1251; UsageError naming the argument when it cannot be held.
QByteArray toCp1251(const QString &arg, const QString &what);
int toInt(const QString &arg, const QString &what);
// Removes "--flag VALUE" (or "--flag V1 V2" for count 2) from args; empty when absent.
QStringList takeOption(QStringList &args, const QString &flag, int count = 1);
bool takeFlag(QStringList &args, const QString &flag);
void expectCount(const QStringList &args, int count, const char *synopsis);

// UTF-8 text line on stdout, converted from code page 1251.
void printLine(const QByteArray &cp1251Text);
void printUtf8Line(const QString &text);
// Bytes unchanged on stdout.
void printRaw(const QByteArray &bytes);
// One tab-separated row; TAB and line breaks inside a field become blanks.
void printRow(const QList<QByteArray> &cp1251Fields);

// The subcommand groups, each in a file of its own.
int cmdFindTag(QStringList args);
int cmdReadTag(QStringList args);
int cmdConfig(QStringList args);

} // namespace lumo::tool
