// The tagged primitives on the two sources: lines in memory and the same bytes in a
// file must answer alike for every tag name and range. First input line: "NAME FIRST
// LAST"; the rest is the text.

#include "fuzzsupport.h"

#include "store/linereader.h"
#include "store/tagged.h"

#include <string_view>

using namespace lumo;

namespace {

// The file reader's rule, written out again: a line ends at LF, a CR before it belongs
// to the line end, a last line without a line end still counts.
Lines splitAtLf(const QByteArray &text)
{
    Lines out;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype lf = text.indexOf('\n', from);
        const bool last = lf < 0;
        if (last)
            lf = text.size();
        qsizetype end = lf;
        if (!last && end > from && text[end - 1] == '\r')
            --end;
        out.append(text.mid(from, end - from));
        from = lf + 1;
    }
    return out;
}

void checkWithin(TagRange r, TagRange range, int count)
{
    if (!r.found()) {
        FUZZ_CHECK(r == TagRange());
        return;
    }
    const int first = range.first < 0 ? 0 : range.first;
    const int last = range.last < 0 ? count - 1 : range.last;
    // The opening line stands before the content and the closing line after it.
    FUZZ_CHECK(r.first - 1 >= first && r.last + 1 <= last && r.last + 1 < count);
    FUZZ_CHECK(r.last >= r.first - 1);
}

void compare(const Lines &lines, const QString &path, const QByteArray &name, TagRange range)
{
    const TagRange inMemory = FindTag(lines, range, name);
    const TagRange inFile = FindTag(path, range, name);
    FUZZ_CHECK(inMemory == inFile);
    checkWithin(inMemory, range, int(lines.size()));
    FUZZ_CHECK(ReadTag(lines, name, range) == ReadTag(path, name, range));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nl = all.indexOf('\n');
    const QByteArray header = nl < 0 ? all : all.left(nl);
    const QByteArray text = nl < 0 ? QByteArray() : all.mid(nl + 1);
    const QList<QByteArray> fields = header.split(' ');
    const QByteArray name = fields.value(0);
    const TagRange range(fuzz::number(fields.value(1), -2, 1 << 20), fuzz::number(fields.value(2), -2, 1 << 20));

    const QString path = fuzz::scratch() + QStringLiteral("tagged.ldx");
    fuzz::writeFile(path, text);
    const Lines lines = splitAtLf(text);
    FUZZ_CHECK(readFileLines(path) == lines);

    compare(lines, path, name, range);
    compare(lines, path, name, kWholeText);
    FUZZ_CHECK(HasTag(lines, name) == HasTag(path, kWholeText, name));
    return 0;
}
