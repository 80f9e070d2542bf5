#pragma once

#include "store/tagged.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>
#include <string_view>

namespace lumo {

// Bytes of one stored line: 127 bytes give 254 hex digits.
inline constexpr size_t kAttachmentLineBytes = 127;

// Size of the encoded form of n bytes: two digits a byte and CR LF after every line.
constexpr size_t encodedHexSize(size_t n)
{
    return 2 * n + 2 * ((n + kAttachmentLineBytes - 1) / kAttachmentLineBytes);
}
// Writes the lines of n bytes to out (encodedHexSize(n) bytes): upper-case digits, high
// half first, 127 bytes a line, each line followed by CR LF. Returns the bytes written.
size_t encodeHexLines(const unsigned char *in, size_t n, char *out);

// Turns hex digit lines back into bytes. The lines are read as one run of digits, so a
// line of odd length pairs its last digit with the next line's first. Lower-case digits
// are accepted; blanks and control characters are ignored. Any other character, or an
// odd number of digits in all, marks the attachment as damaged: finish() answers none.
class HexDecoder
{
public:
    void feed(std::string_view line);
    std::optional<QByteArray> finish();
    bool damaged() const { return m_damaged; }

private:
    QByteArray m_out;
    int m_high = -1; // a first digit waiting for its pair
    bool m_damaged = false;
};

std::optional<QByteArray> decodeHexLines(const Lines &lines);

// Answers what HexDecoder would, without keeping the bytes: the whole-base check runs
// it over every stored line, so the writer's own form (upper-case digits) is taken
// sixteen at a time.
class HexChecker
{
public:
    void feed(std::string_view line);
    bool ok() const { return !m_damaged && !m_odd; }

private:
    bool m_damaged = false;
    bool m_odd = false; // an odd number of digits so far
};

// The content range of the first f1, f2, ... inside "files" inside "w" whose "name"
// line, trimmed and with ASCII letters lower-cased, equals the wanted name treated the
// same way. An f-tag without "name" matches nothing. (-1, -1) when there is none or the
// file does not exist; throws IoError when an existing file cannot be read.
TagRange findAttachment(const QString &workPath, const QByteArray &name);

// Name lines of f1, f2, ... up to the first missing number; empty for an f-tag without
// a name. Empty for a missing file or a file without "files".
Lines attachmentNames(const QString &workPath);

// The bytes of the attachment whose f-tag content is the given range; none when it has
// no "data" tag or the data are damaged (see HexDecoder). Throws IoError.
std::optional<QByteArray> decodeAttachment(const QString &workPath, TagRange attachment);
// Decodes into the target file (written whole through SaveFile). False, and nothing
// written, when the data are damaged. Throws IoError when a file fails.
bool extractAttachment(const QString &workPath, TagRange attachment, const QString &targetPath);

// A stored name is outside input: only its last path component may become a file name,
// and control characters are removed from it. Empty when nothing usable is left ("",
// ".", "..").
QString attachmentFileName(const QByteArray &nameLine);

// Calls fn for every line of the range (the range must be a found one). Stops early when
// fn returns false. Throws IoError.
template<typename Fn>
void forEachLineInRange(const QString &path, TagRange range, Fn fn);

} // namespace lumo

#include "store/linereader.h"

template<typename Fn>
void lumo::forEachLineInRange(const QString &path, TagRange range, Fn fn)
{
    if (range.last < range.first)
        return;
    LineReader reader(path);
    std::string_view line;
    while (reader.next(line)) {
        const int i = reader.lineNumber();
        if (i < range.first)
            continue;
        if (!fn(line) || i >= range.last)
            break;
    }
}
