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

// Installed, the tool reads the configuration the coordinator's program reads.
void useProgramDataFolder();
// Runs a subcommand: a failure is one line on standard error and status 2.
int runReported(const char *name, const std::function<int()> &run);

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

// The subcommands, grouped in files by the part of the system they expose.
int cmdFindTag(QStringList args);      // cmd_tags.cpp
int cmdReadTag(QStringList args);      // cmd_tags.cpp
int cmdConfig(QStringList args);       // cmd_config.cpp
int cmdConfigCovered(QStringList args); // cmd_browse.cpp
int cmdList(QStringList args);         // cmd_base.cpp
int cmdImport(QStringList args);       // cmd_base.cpp
int cmdTable(QStringList args);        // cmd_base.cpp
int cmdWriteWork(QStringList args);    // cmd_workfile.cpp
int cmdGenerate(QStringList args);     // cmd_workfile.cpp
int cmdForm(QStringList args);         // cmd_form.cpp
int cmdRender(QStringList args);       // cmd_documents.cpp
int cmdKey(QStringList args);          // cmd_nominations.cpp
int cmdNomination(QStringList args);   // cmd_nominations.cpp
int cmdNominate(QStringList args);     // cmd_nominations.cpp
int cmdSearch(QStringList args);       // cmd_browse.cpp
int cmdSection(QStringList args);      // cmd_browse.cpp
int cmdPrintPage(QStringList args);    // cmd_browse.cpp
int cmdDecline(QStringList args);      // cmd_decline.cpp
int cmdCheck(QStringList args);        // cmd_check.cpp
int cmdStats(QStringList args);        // cmd_check.cpp

} // namespace lumo::tool
