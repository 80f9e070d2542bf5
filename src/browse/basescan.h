#pragma once

#include "store/workfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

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
    // A hash of the first kHeadBytes: two files can only be one work when their sizes
    // and these agree, so the full ContentKey is needed only then.
    QByteArray headDigest;
    QByteArray key; // ContentKey, when the scan was asked for it
    std::optional<QByteArray> group;
    std::optional<QByteArray> section;
    std::optional<QByteArray> theme;
    QList<TDataChild> authors;
    QList<TDataTeach> supervisors;
    QList<AttachmentScan> attachments;
};

// Reads work files whole, once each, through one reused buffer. One pass over the bytes
// (memchr for "[") keeps the lines that can be tag lines (first byte above 0x20 is "[");
// the lines between are not even counted. The in-memory FindTag runs over those alone:
// no other line can open or close a tag, and a tag needs two tag lines, so it finds
// what FindTag over every line would find, at the cost of the number of tags.
class WorkScanner
{
public:
    static constexpr qint64 kHeadBytes = 16 * 1024;
    enum class Key { HeadOnly, Full };

    // Throws IoError when the file cannot be opened or read.
    WorkScan scan(const QString &path, Key key = Key::HeadOnly);

private:
    // A tag's content: the lines between tag line open and tag line close (indices into
    // m_tags; -1 and m_tags.size() stand for the whole file).
    struct Span
    {
        int open = -1;
        int close = -1;
        bool found() const { return close > open; }
    };
    void index();
    Span whole() const { return {-1, int(m_tags.size())}; }
    Span find(Span within, const QByteArray &name) const;
    // The bytes of a span's lines, line ends included.
    std::string_view stretch(Span span) const;
    // Owned copies of the lines of a span.
    Lines lines(Span span) const;

    QByteArray m_buffer;
    Lines m_tags;                      // the lines that can be tag lines, as views
    std::vector<qsizetype> m_tagStart; // where they start
    std::vector<qsizetype> m_tagNext;  // where the line after each starts
};

} // namespace lumo
