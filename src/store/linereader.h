#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <cstring>
#include <memory>
#include <string_view>

namespace lumo {

// Streams the lines of a file through one large buffer. A line ends at LF or CR LF
// (a lone CR stays inside its line); a last line without a line end still counts.
// The view handed out by next() stays valid until the following call.
class LineReader
{
public:
    // Throws IoError when the file cannot be opened.
    explicit LineReader(const QString &path);
    // Only the lines that start in the bytes [from, to) of the file, numbered from 0 as if
    // they were a file of their own: a large file is searched in pieces side by side.
    // Throws IoError.
    LineReader(const QString &path, qint64 from, qint64 to);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // Inline: this is the hot loop of every search; only refilling the buffer is not.
    bool next(std::string_view &line)
    {
        if (m_begin < m_end) {
            const char *start = m_buf.get() + m_begin;
            if (const void *lf = std::memchr(start, '\n', m_end - m_begin)) {
                size_t len = size_t(static_cast<const char *>(lf) - start);
                m_begin += len + 1;
                if (len > 0 && start[len - 1] == '\r')
                    --len;
                line = std::string_view(start, len);
                ++m_lineNo;
                return true;
            }
        }
        return nextSlow(line);
    }
    // Every byte read from here on also goes into the digest, so a caller that reads to
    // the end has the file's digest without a second pass.
    void setDigest(QCryptographicHash *digest) { m_digest = digest; }
    // Reads what is left of the file into the digest.
    void drainIntoDigest();

    // Number of the line that next() or nextBracketLine() returned last, from 0.
    int lineNumber() const { return m_lineNo; }

    // The next line whose first byte above 0x20 is '[' (the only lines that can be tag
    // lines), numbered as next() numbers them; the lines between are counted, not cut
    // out one by one. False at the end of the file or when that line would come after
    // line lastLine. May be mixed with next(): each goes on at the line after the last
    // one returned.
    bool nextBracketLine(std::string_view &line, int lastLine);

private:
    bool fill();
    bool nextSlow(std::string_view &line);

    QString m_path;
    QFile m_file;
    std::unique_ptr<char[]> m_buf;
    size_t m_size = 0;
    qint64 m_left = -1; // bytes to read up to the end of a piece; -1: to the end of the file
    char m_last = '\n'; // the last byte read
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_eof = false;
    int m_lineNo = -1;
    QCryptographicHash *m_digest = nullptr;
};

// All lines of a file (as LineReader splits them). Throws IoError.
QList<QByteArray> readFileLines(const QString &path);

// Splits a text at CR LF, LF and a lone CR; a final line break adds no empty line.
QList<QByteArray> splitLinesAnyBreak(const QByteArray &text);

// Joins lines, each followed by CR LF: the layout every writer produces.
QByteArray joinCrLf(const QList<QByteArray> &lines);

} // namespace lumo
