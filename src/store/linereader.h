#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string_view>
#include <vector>

namespace lumo {

// Streams the lines of a file through one large buffer. A line ends at LF or CR LF
// (a lone CR stays inside its line); a last line without a line end still counts.
// The view handed out by next() stays valid until the following call.
class LineReader
{
public:
    // Throws IoError when the file cannot be opened.
    explicit LineReader(const QString &path);

    bool next(std::string_view &line);
    // Number of the line that next() returned last, from 0.
    int lineNumber() const { return m_lineNo; }

private:
    bool fill();

    QString m_path;
    QFile m_file;
    std::vector<char> m_buf;
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_eof = false;
    int m_lineNo = -1;
};

// All lines of a file (as LineReader splits them). Throws IoError.
QList<QByteArray> readFileLines(const QString &path);

// Splits a text at CR LF, LF and a lone CR; a final line break adds no empty line.
QList<QByteArray> splitLinesAnyBreak(const QByteArray &text);

// Joins lines, each followed by CR LF: the layout every writer produces.
QByteArray joinCrLf(const QList<QByteArray> &lines);

} // namespace lumo
