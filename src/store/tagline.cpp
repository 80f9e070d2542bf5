/*
 * Decides whether a typed line would act as a tag line: the line is trimmed and lower-cased, its
 * brackets and one leading slash are removed, and the name left is looked up among the known tags.
 */
#include "store/tagline.h"

#include "store/cp1251.h"
#include "store/workfile.h"

namespace lumo {
namespace {

// Expects a lower-case name; "a12" passes, while "a" and "a1b" do not.
bool isNumberedTag(const QByteArray &name)
{
    // aN authors, tN supervisors, fN attached files.
    if (name.size() < 2 || (name[0] != 'a' && name[0] != 't' && name[0] != 'f'))
        return false;
    for (int i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

bool isFileTagName(const QByteArray &name)
{
    static const QByteArray fixed[] = {"level", "w", "data", "files", "name", "group", "section", "theme"};
    for (const QByteArray &f : fixed)
        if (name == f)
            return true;
    return workTextTags().contains(name) || isNumberedTag(name);
}

} // namespace

bool readsAsTagLine(const QByteArray &line)
{
    const QByteArray t = cp1251::toLower(line.trimmed());
    if (t.size() < 3 || !t.startsWith('[') || !t.endsWith(']'))
        return false;
    // "[/a1]" gives "/a1" here, then "a1".
    QByteArray name = t.mid(1, t.size() - 2);
    if (name.startsWith('/'))
        name = name.mid(1);
    return isFileTagName(name);
}

} // namespace lumo
