/*
 * Writes a whole work record to a tagged text file and loads one back. writeWorkFile encodes the
 * attachment names, writes the fields, texts and people, measures the attachments for the progress
 * bar, then streams them in: files from a folder become hex lines, documents already in a work
 * file are copied line by line. The output goes through Output's buffer, and the commit comes
 * last. Attachments that are missing or empty are left out and their names returned.
 * loadWorkRecord takes no attachment contents; it notes which file holds them, so that a later
 * save can fetch them there.
 */
#include "store/workwriter.h"

#include "store/attachments.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/readfile.h"
#include "store/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <vector>

namespace lumo {
namespace {

constexpr size_t kOutBuffer = size_t(2) << 20;
// Whole lines per read, so that line breaks fall every 127 bytes of the file.
constexpr size_t kReadChunk = kAttachmentLineBytes * 4096;

// Large buffered writes straight into the save file.
class Output
{
public:
    explicit Output(const QString &path) : m_file(path), m_buf(kOutBuffer) {}

    // Gives room for n bytes at the write position; the pointer holds only until the next
    // reserve(). The flush comes first, so growing the buffer for a large request has no pending
    // bytes to keep.
    char *reserve(size_t n)
    {
        if (m_used + n > m_buf.size()) {
            flush();
            if (n > m_buf.size())
                m_buf.resize(n);
        }
        return m_buf.data() + m_used;
    }
    // Precondition: n is at most the size last reserved. It may be less.
    void advance(size_t n) { m_used += n; }

    void line(const char *data, size_t n)
    {
        char *p = reserve(n + 2);
        std::memcpy(p, data, n);
        p[n] = '\r';
        p[n + 1] = '\n';
        advance(n + 2);
    }
    void line(const QByteArray &l) { line(l.constData(), size_t(l.size())); }
    void line(std::string_view l) { line(l.data(), l.size()); }
    void line(const char *l) { line(l, std::strlen(l)); }

    void flush()
    {
        if (m_used == 0)
            return;
        m_file.write(m_buf.data(), qint64(m_used));
        m_used = 0;
    }

    void commit()
    {
        flush();
        m_file.commit();
    }

private:
    SaveFile m_file;
    std::vector<char> m_buf;
    size_t m_used = 0;
};

// A value has one line in this format: a line break inside it would shift every field
// behind it, so it becomes a blank.
QByteArray oneLine(QByteArray value)
{
    // The length stays the same: a CR LF pair becomes two blanks.
    for (char &c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return value;
}

void writeField(Output &out, const char *tag, const QByteArray &value)
{
    // An empty value still gets its line, so the tag encloses exactly one line in either case.
    out.line(QByteArray("[") + tag + "]");
    out.line(oneLine(value));
    out.line(QByteArray("[/") + tag + "]");
}

void writeText(Output &out, const QByteArray &tag, const Lines &text)
{
    out.line("[" + tag + "]");
    bool any = false;
    for (const QByteArray &l : text) {
        // Unlike a field, a text may span lines, so a break inside an entry starts a new line
        // instead of becoming a blank.
        if (l.contains('\r') || l.contains('\n')) {
            const Lines parts = splitLinesAnyBreak(l);
            for (const QByteArray &p : parts)
                out.line(p);
            any = any || !parts.isEmpty();
        } else {
            out.line(l);
            any = true;
        }
    }
    if (!any)
        out.line("");
    out.line("[/" + tag + "]");
}

template<size_t N>
void writeRecord(Output &out, const QByteArray &tag, const std::array<QByteArray, N> &record)
{
    // One line per field, empty or not, because reading matches fields to lines by position.
    out.line("[" + tag + "]");
    for (const QByteArray &v : record)
        out.line(oneLine(v));
    out.line("[/" + tag + "]");
}

void writeAttachmentHead(Output &out, int k, const QByteArray &name)
{
    // Leaves two tags open, f<k> and "data" inside it. The document's lines must follow directly,
    // and writeAttachmentTail then closes them in reverse order.
    const QByteArray fk = "f" + QByteArray::number(k);
    out.line("[" + fk + "]");
    writeField(out, "name", name);
    out.line("[data]");
}

void writeAttachmentTail(Output &out, int k)
{
    out.line("[/data]");
    out.line("[/f" + QByteArray::number(k) + "]");
}

// The whole save in bytes of the file being written: each attachment adds to one
// count, so that the bar runs once from 0 to 100 over the save.
struct SaveMeter
{
    qint64 total = 0;
    qint64 done = 0;
};

// Calls the callback only when the percentage moves, so that a large file does not
// flood the progress window. 100 is left for the end of the write itself.
class Percent
{
public:
    // unit: bytes of the written file one step of update() stands for.
    Percent(const WorkProgress &progress, QString text, SaveMeter &meter, qint64 unit)
        : m_progress(progress), m_text(std::move(text)), m_meter(meter), m_start(meter.done), m_unit(unit)
    {
    }
    // steps is the running total within this attachment, not an increment; it is added to what the
    // earlier attachments left in the meter.
    void update(qint64 steps)
    {
        m_meter.done = m_start + steps * m_unit;
        if (!m_progress)
            return;
        // With a total of 2000 bytes, 500 done gives 25, while 1999 and 2000 both give 99. A total
        // of 0 shows 99 too, which avoids the division.
        const int p = m_meter.total > 0 ? int(qMin<qint64>(99, m_meter.done * 100 / m_meter.total)) : 99;
        if (p != m_last) {
            m_last = p;
            m_progress(m_text, p);
        }
    }

private:
    const WorkProgress &m_progress;
    QString m_text;
    SaveMeter &m_meter;
    qint64 m_start;
    qint64 m_unit;
    // Matches no percentage, so the first update is reported even at 0.
    int m_last = -1;
};

// Hex digits a stored line holds, with its line end: what copying it writes.
constexpr qint64 kStoredLineBytes = qint64(2 * kAttachmentLineBytes + 2);

QString folderSourcePath(const AttachmentRow &row)
{
    // Adds a slash only where the source lacks one: "docs" and "docs/" both give "docs/a.txt".
    // With an empty source the name itself is the path.
    return row.source.isEmpty() ? row.name
                                : row.source + (row.source.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + row.name;
}

qint64 readFull(QFile &in, unsigned char *buf, qint64 n, const QString &path)
{
    // A single read may return less than asked before the end of the file. Looping lets the caller
    // take a short count as the end, and keeps every chunk but the last a whole number of stored
    // lines.
    qint64 got = 0;
    while (got < n) {
        const qint64 r = in.read(reinterpret_cast<char *>(buf) + got, n - got);
        if (r < 0)
            throw IoError::cannotRead(path);
        if (r == 0)
            break;
        got += r;
    }
    return got;
}

void say(const WorkProgress &progress, const QString &text)
{
    // -1 stands for a message without a percentage.
    if (progress)
        progress(text, -1);
}

// A document from a folder, encoded on the way. False when it is missing or empty.
bool writeFromFolder(Output &out, int k, const AttachmentRow &row, const QByteArray &name, const WorkProgress &progress,
                     SaveMeter &meter)
{
    const QString path = folderSourcePath(row);
    if (!QFileInfo(path).isFile())
        return false;
    QFile in(path);
    if (!openRegularFile(in, QIODevice::Unbuffered))
        throw IoError::cannotOpen(path);
    const qint64 total = in.size();
    std::vector<unsigned char> chunk(kReadChunk);
    // The first chunk is read before anything is written, so an empty file returns false without
    // leaving open tags in the output.
    qint64 got = readFull(in, chunk.data(), qint64(chunk.size()), path);
    if (got == 0)
        return false;
    say(progress, QStringLiteral("Преобразование ") + row.name);
    // Unit 2 because each source byte becomes two hex digits. Line ends are not counted, just as
    // in the total that writeWorkFile measures.
    Percent percent(progress, QStringLiteral("Сохранение ") + row.name, meter, 2);
    writeAttachmentHead(out, k, name);
    qint64 done = 0;
    while (got > 0) {
        const size_t n = size_t(got);
        char *p = out.reserve(encodedHexSize(n));
        out.advance(encodeHexLines(chunk.data(), n, p));
        done += got;
        // Should the file grow during the read, the count stays within the size seen at opening.
        percent.update(qMin(done, total));
        // A short chunk is the last one. A file that is an exact multiple of the chunk size needs
        // one more read, which gives 0 and ends the loop.
        if (got < qint64(chunk.size()))
            break;
        got = readFull(in, chunk.data(), qint64(chunk.size()), path);
    }
    writeAttachmentTail(out, k);
    return true;
}

// A document stored in another (or this very) work file: its lines are copied unchanged.
bool writeFromWorkFile(Output &out, int k, const AttachmentRow &row, const QByteArray &name, const WorkProgress &progress,
                       SaveMeter &meter)
{
    const QString path = storedSourcePath(row.source);
    if (!QFileInfo(path).isFile())
        return false;
    // Found by name, not by its former number, since each save numbers the attachments anew. The
    // checks here and below come before the head is written, so returning false leaves the output
    // untouched.
    const TagRange fk = findAttachment(path, name);
    if (!fk.found())
        return false;
    const TagRange data = FindTag(path, fk, "data");
    if (!data.found() || data.last < data.first)
        return false;
    Percent percent(progress, QStringLiteral("Сохранение ") + row.name, meter, kStoredLineBytes);
    writeAttachmentHead(out, k, name);
    qint64 done = 0;
    forEachLineInRange(path, data, [&](std::string_view line) {
        out.line(line);
        percent.update(++done);
        return true;
    });
    writeAttachmentTail(out, k);
    return true;
}

} // namespace

bool isStoredSource(const QString &source)
{
    return source.endsWith(QLatin1Char('?'));
}

QString storedSourcePath(const QString &source)
{
    // Drops just the final mark: "work?" gives "work", and a path without the mark comes back
    // unchanged.
    return isStoredSource(source) ? source.left(source.size() - 1) : source;
}

std::optional<WorkRecord> loadWorkRecord(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const WorkReader reader(path, WorkReader::Attachments);
    if (!reader.hasW())
        return std::nullopt;
    WorkRecord r;
    bool ok = false;
    // "12" gives 12, while "-3", "0", "abc" and a missing tag all end up as 0.
    const int group = reader.field("group").toInt(&ok);
    r.group = ok && group > 0 ? group : 0;
    r.section = reader.field("section");
    r.theme = reader.field("theme");
    // Absent tags get no entry. On saving, writeWorkFile takes an empty list for them and writes
    // the tag with one empty line.
    for (const QByteArray &tag : workTextTags())
        if (const std::optional<Lines> text = reader.lines(tag))
            r.texts.insert(tag, *text);
    r.authors = reader.authors();
    r.supervisors = reader.supervisors();
    // Only the name and this file's path are kept, so the file must still exist when the record is
    // saved; otherwise its documents are skipped.
    for (const WorkReader::StoredAttachment &a : reader.attachments())
        r.attachments.append({cp1251::toUnicode(a.name.value_or(QByteArray())), storedSource(path)});
    return r;
}

QStringList writeWorkFile(const QString &target, const WorkRecord &record, const WorkProgress &progress)
{
    // Names first: a refused name must not cost the old file anything.
    QList<QByteArray> names;
    for (const AttachmentRow &row : record.attachments) {
        const std::optional<QByteArray> n = cp1251::fromUnicode(row.name);
        if (!n)
            throw Error(QStringLiteral("Имя файла «%1» содержит знак «%2», которого нет в кодировке Windows-1251. "
                                       "Переименуйте файл и добавьте его снова.")
                            .arg(row.name, QString(cp1251::firstUnencodable(row.name))));
        // names[i] belongs to attachments[i]; the measuring and writing loops below rely on the
        // two lists running in step.
        names.append(*n);
    }

    say(progress, QStringLiteral("Запись личных данных"));
    Output out(target);
    out.line("[level]");
    out.line("w");
    out.line("[/level]");
    out.line("[w]");
    out.line("[data]");
    writeField(out, "group", QByteArray::number(record.group));
    writeField(out, "section", record.section);
    writeField(out, "theme", record.theme);
    for (const QByteArray &tag : workTextTags())
        writeText(out, tag, record.texts.value(tag));
    // Numbered from 1 without gaps, because the reader starts at a1 and stops at the first missing
    // number. The same goes for the supervisors.
    for (qsizetype i = 0; i < record.authors.size(); ++i)
        writeRecord(out, "a" + QByteArray::number(i + 1), record.authors[i]);
    for (qsizetype i = 0; i < record.supervisors.size(); ++i)
        writeRecord(out, "t" + QByteArray::number(i + 1), record.supervisors[i]);
    out.line("[/data]");
    out.line("[files]");

    // What the attachments will write, measured before: the bar then stands for the save.
    SaveMeter meter;
    // A folder file of 1000 bytes adds 2000. A stored one of 10 lines adds 2560, as a full line is
    // 254 digits and its line end. These units must match those given to Percent, or the bar
    // drifts.
    for (qsizetype i = 0; i < record.attachments.size(); ++i) {
        const AttachmentRow &row = record.attachments[i];
        if (!isStoredSource(row.source)) {
            meter.total += 2 * QFileInfo(folderSourcePath(row)).size();
            continue;
        }
        const QString path = storedSourcePath(row.source);
        const TagRange fk = QFileInfo(path).isFile() ? findAttachment(path, names[i]) : TagRange();
        const TagRange data = fk.found() ? FindTag(path, fk, "data") : TagRange();
        if (data.found() && data.last >= data.first)
            meter.total += (qint64(data.last) - data.first + 1) * kStoredLineBytes;
    }

    QStringList skipped;
    int k = 1;
    for (qsizetype i = 0; i < record.attachments.size(); ++i) {
        const AttachmentRow &row = record.attachments[i];
        say(progress, QStringLiteral("Обработка файла ") + row.name);
        const bool stored = isStoredSource(row.source) ? writeFromWorkFile(out, k, row, names[i], progress, meter)
                                                       : writeFromFolder(out, k, row, names[i], progress, meter);
        // Only a written attachment uses up a number. If the second of three is skipped, the third
        // becomes f2; a gap at 2 would hide it from the reader.
        if (stored)
            ++k;
        else
            skipped.append(row.name);
    }
    out.line("[/files]");
    out.line("[/w]");
    say(progress, QStringLiteral("Запись файла на диск"));
    // Must stay behind the copying: the target may itself be the source of stored documents, which
    // are read from it up to this point. 100 is reported only once this has returned.
    out.commit();
    if (progress)
        progress(QStringLiteral("Сохранено"), 100);
    return skipped;
}

} // namespace lumo
