#pragma once

#include "store/workfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace lumo {

// One stored attachment as the check sees it.
struct AttachmentScan
{
    std::optional<QByteArray> name; // line 0 of "name"; none without the tag
    bool decodes = false;           // a "data" tag whose lines HexDecoder would accept
};

// What the base check and the statistics need of one work file, read in one pass.
// Texts are cp1251 and owned (no view into the read buffer).
struct WorkScan
{
    QString path;
    qint64 size = 0;
    bool hasW = false;
    // MD5 of the first kHeadBytes: two files can only be one work when their sizes and
    // these agree, so the full ContentKey is needed only then.
    QByteArray headDigest;
    QByteArray key; // ContentKey, when the scan was asked for it
    std::optional<QByteArray> group;
    std::optional<QByteArray> section;
    std::optional<QByteArray> theme;
    QList<TDataChild> authors;
    QList<TDataTeach> supervisors;
    QList<AttachmentScan> attachments;
};

// Reads work files whole, once each, through one reused buffer, and looks the fields
// up with the in-memory tag primitives (so they find what the file primitives find).
class WorkScanner
{
public:
    static constexpr qint64 kHeadBytes = 64 * 1024;
    enum class Key { HeadOnly, Full };

    // Throws IoError when the file cannot be opened or read.
    WorkScan scan(const QString &path, Key key = Key::HeadOnly);

private:
    QByteArray m_buffer;
    Lines m_lines;
};

} // namespace lumo
