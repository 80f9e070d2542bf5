#pragma once

#include "store/tagged.h"
#include "store/workfile.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumo {

// One row of the data-entry program's file list.
struct AttachmentRow
{
    QString name;   // the file's name without its folder
    QString source; // the folder that holds it, or storedSource() of a work file
};

// A source that names a work file holding the attachment: its path followed by "?".
inline QString storedSource(const QString &workPath) { return workPath + QLatin1Char('?'); }
// Whether a row's document is stored in a work file rather than lying in a folder.
bool isStoredSource(const QString &source);
// The work file of a stored source (the text before its final "?").
QString storedSourcePath(const QString &source);

// Everything one work file holds, as code page 1251 bytes.
struct WorkRecord
{
    int group = 0; // 0: none chosen
    QByteArray section;
    QByteArray theme;
    // By tag name (workTextTags()); a missing or empty text is written as one empty line.
    QMap<QByteArray, Lines> texts;
    QList<TDataChild> authors;
    QList<TDataTeach> supervisors;
    QList<AttachmentRow> attachments;
};

// A work file read back as the form loads it: fields and records inside "data" inside
// "w", and one stored row per f1, f2, ... naming this file. None without a "w" tag.
// A group line that is not a whole number reads as 0. Throws IoError.
std::optional<WorkRecord> loadWorkRecord(const QString &path);

// Progress of a write: a text for the progress window and a percentage (-1: none).
using WorkProgress = std::function<void(const QString &text, int percent)>;

// Writes the whole work file through SaveFile, so the old file stays intact until the
// new one is complete; the target may itself be the source of stored rows. Rows whose
// file is missing or empty, or whose stored attachment is not found or empty, are passed
// over, take no number, and are returned by name. Throws IoError when a file cannot be
// read or written, and Error for a file name that code page 1251 cannot hold. An
// exception from the progress callback abandons the write the same way.
QStringList writeWorkFile(const QString &target, const WorkRecord &record, const WorkProgress &progress = {});

} // namespace lumo
