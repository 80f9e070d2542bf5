// The nominations file: a nomination stored as the nomination window stores it, then
// read back. Every other line stays as it was and in its place; the other works keep
// their values. Parts: the file, the value.

#include "fuzzsupport.h"

#include "store/cp1251.h"
#include "store/readfile.h"
#include "store/nominations.h"
#include "store/tagged.h"

using namespace lumo;

namespace {

// Lines of comments.ldx as the nominations code loads them.
Lines loaded(const QString &path)
{
    return QFileInfo(path).isFile() ? readLinesAnyBreak(path) : Lines();
}

// Index of the first line whose key is the work's, or -1.
int keyLine(const Lines &lines, const QByteArray &key)
{
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        if (eq >= 0 && cp1251::asciiLower(lines[i].left(eq)) == cp1251::asciiLower(key))
            return i;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = fuzz::parts(data, size, 2);
    const QString folder = fuzz::scratch() + QStringLiteral("base/");
    const QString comments = folder + kCommentsFileName;
    // Three works whose keys the seeds use: the MD5 of "1\r\n", "2\r\n" and "3\r\n".
    static const QStringList works = [&folder] {
        QStringList w;
        for (const char *content : {"1\r\n", "2\r\n", "3\r\n"}) {
            w.append(folder + QStringLiteral("1/work%1.ldx").arg(w.size() + 1));
            fuzz::writeFile(w.last(), QByteArray(content));
        }
        return w;
    }();
    fuzz::writeFile(comments, p[0]);
    // The value is the window's "diploma;score;young": one line.
    const QByteArray value = p[1];
    if (value.contains('\n') || value.contains('\r'))
        return 0;

    const Lines linesBefore = loaded(comments);
    const QByteArray others[2] = {ReadNomination(folder, works[1]), ReadNomination(folder, works[2])};
    const QByteArray key = ContentKey(works[0]);
    const int at = keyLine(linesBefore, key);

    WriteNomination(folder, works[0], value);
    (void)NominationText(folder, works[0]);

    FUZZ_CHECK(ReadNomination(folder, works[0]) == value);
    FUZZ_CHECK(ReadNomination(folder, works[1]) == others[0]);
    FUZZ_CHECK(ReadNomination(folder, works[2]) == others[1]);
    Lines expected = linesBefore;
    if (at >= 0)
        expected[at] = key + '=' + value;
    else
        expected.append(key + '=' + value);
    FUZZ_CHECK(loaded(comments) == expected);
    return 0;
}
