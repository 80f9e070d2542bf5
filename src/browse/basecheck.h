#pragma once

#include "config/config.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumo {

// What can be wrong in a base before it is sent on.
enum class ProblemKind {
    School,            // info.ldx missing, not a school file, or mandatory fields empty
    Damaged,           // no work data, or neither author nor title
    SameWork,          // another file has the same ContentKey
    LikelyDuplicate,   // another file has the same first author and title
    BadGroup,          // the group line is missing or no whole number
    GroupFolder,       // the group line differs from the folder the file is filed in
    UnknownGroup,      // no such age group in the configuration
    UnknownSection,    // the section is missing or the configuration does not know it
    SectionNotOffered, // the work's age group may not enter that section
    MissingField,      // a field the data-entry program requires is empty
    NoSupervisor,      // no supervisor in a section that needs one
    AttachmentData,    // the hex lines of an attachment do not decode
    AttachmentName,    // an attachment's name cannot become a file name as it stands
};

struct BaseProblem
{
    QString path;     // the work file, or info.ldx
    ProblemKind kind = ProblemKind::Damaged;
    QString text;     // Russian, for the coordinator
    QStringList others; // duplicates: the other files of the same work
};

// A checked work file and what the list shows of it (cp1251).
struct CheckedWork
{
    QString path;
    QByteArray participant; // lines 0-2 of a1
    QByteArray theme;
};

struct BaseCheckResult
{
    QList<CheckedWork> works; // every file the main list reads, in its order
    QList<BaseProblem> problems; // the school first, then work by work in that order

    bool clean() const { return problems.isEmpty(); }
    // The work of a problem's path; null for info.ldx.
    const CheckedWork *work(const QString &path) const;
};

// Checks every file the main list reads for all groups (each read once) and the
// school information. Throws IoError when a file cannot be read.
BaseCheckResult checkBase(const ConfigLines &config, const QString &baseFolder);

// path relative to the base folder, with "/" ("2/LumoDataFile(1).ldx").
QString relativeToBase(const QString &baseFolder, const QString &path);

// The result as a person reads it: a heading, then each work with its problems.
QString checkReportText(const BaseCheckResult &result, const QString &baseFolder);
// The same as a print page, cp1251 HTML.
QByteArray checkReportHtml(const BaseCheckResult &result, const QString &baseFolder);

} // namespace lumo
