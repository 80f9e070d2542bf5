/*
 * Looks up a tag in a file and prints either its range or its text. Both commands take the
 * optional --range out first and pass it on with the tag name in code page 1251.
 */
#include "tool/common.h"

#include "store/tagged.h"

#include <QFileInfo>

namespace lumo::tool {
namespace {

// The option carries two numbers. It must be taken out before expectCount, which then sees FILE
// and NAME alone.
TagRange takeRange(QStringList &args)
{
    const QStringList r = takeOption(args, QStringLiteral("--range"), 2);
    if (r.isEmpty())
        return kWholeText;
    return TagRange(toInt(r[0], QStringLiteral("FIRST")), toInt(r[1], QStringLiteral("LAST")));
}

} // namespace

int cmdFindTag(QStringList args)
{
    const TagRange range = takeRange(args);
    expectCount(args, 2, "findtag [--range FIRST LAST] FILE NAME");
    const QByteArray name = toCp1251(args[1], QStringLiteral("NAME"));
    const TagRange r = FindTag(args[0], range, name);
    printUtf8Line(QStringLiteral("%1 %2").arg(r.first).arg(r.last));
    return 0;
}

int cmdReadTag(QStringList args)
{
    const TagRange range = takeRange(args);
    expectCount(args, 2, "readtag [--range FIRST LAST] FILE NAME");
    const QByteArray name = toCp1251(args[1], QStringLiteral("NAME"));
    const std::optional<Lines> lines = ReadTag(args[0], name, range);
    // No value gives exit code 1, while a value without lines prints nothing and gives 0.
    if (!lines)
        return 1;
    for (const QByteArray &l : *lines)
        printRaw(l + '\n');
    return 0;
}

} // namespace lumo::tool
