// The templates file: read, one change made as the template window makes it (add, save
// or remove), read back. The templates not changed keep their names, ids, texts and
// order. Parts: "OP K" (OP one of add, save, remove), the file, a name, a text.

#include "fuzzsupport.h"

#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/readfile.h"
#include "store/templatesfile.h"

#include <QSet>

using namespace lumo;

namespace {

// Lines that would open or close the index or a section. Neither the template window
// (reserved lines) nor a file it wrote puts them into a name or a text; a foreign file
// with ids of its own and texts naming them is beyond what a rewrite can keep apart.
struct TagLines
{
    QSet<QByteArray> lines;
    explicit TagLines(const QList<QByteArray> &ids)
    {
        for (const QByteArray &id : ids) {
            const QByteArray lower = cp1251::asciiLower(id);
            lines << "[" + lower + "]" << "[/" + lower + "]";
        }
    }
    bool clashes(const QByteArray &text) const
    {
        for (const QByteArray &line : splitLinesAnyBreak(text)) {
            if (TemplatesFile::isReservedLine(line) || lines.contains(cp1251::asciiLower(cp1251::trimControl(line))))
                return true;
        }
        return false;
    }
};

QByteArray stored(const QByteArray &editorText)
{
    return splitLinesAnyBreak(cp1251::trimControl(editorText)).join("\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = fuzz::parts(data, size, 4);
    const QList<QByteArray> header = p[0].split(' ');
    const QByteArray op = header.value(0);
    const QString path = fuzz::scratch() + QStringLiteral("templates.ldx");
    fuzz::writeFile(path, p[1]);
    const QByteArray name = p[2];
    const QByteArray text = p[3];

    TemplatesFile before(path);
    before.load();
    const int n = before.count();
    QList<QByteArray> texts;
    for (int i = 0; i < n; ++i)
        texts.append(before.text(i).value_or("<none>"));

    TagLines tags(before.ids());
    QSet<QByteArray> ids;
    for (int i = 0; i < n; ++i) {
        if (tags.clashes(before.names()[i]) || tags.clashes(texts[i]))
            return 0;
        ids.insert(cp1251::asciiLower(before.ids()[i]));
    }
    // Lost pairs (no section) are in the index too.
    for (const QByteArray &line : ReadTag(readLinesAnyBreak(path), "templates").value_or(Lines()))
        if (tags.clashes(line))
            return 0;
    if (ids.size() != n)
        return 0; // two entries sharing one section are one template twice
    if (tags.clashes(text))
        return 0;

    QList<QByteArray> names = before.names();
    QList<QByteArray> expectIds = before.ids();
    const int k = n > 0 ? fuzz::number(header.value(1), 0, n - 1) : 0;
    if (op == "add") {
        // The window takes one line of a name that is more than blanks.
        if (name.contains('\n') || name.contains('\r') || name.trimmed().isEmpty() || tags.clashes(name))
            return 0;
        const int at = before.add(name, text);
        FUZZ_CHECK(at == n);
        names.append(name);
        expectIds.append(before.ids().value(at));
        texts.append(stored(text));
    } else if (op == "save" && n > 0) {
        before.save(k, text);
        texts[k] = stored(text);
    } else if (op == "remove" && n > 0) {
        before.remove(k);
        names.removeAt(k);
        expectIds.removeAt(k);
        texts.removeAt(k);
    } else {
        return 0;
    }

    TemplatesFile after(path);
    after.load();
    FUZZ_CHECK(after.names() == names);
    FUZZ_CHECK(after.ids() == expectIds);
    for (int i = 0; i < after.count(); ++i)
        FUZZ_CHECK(after.text(i).value_or("<none>") == texts[i]);
    return 0;
}
