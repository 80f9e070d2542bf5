/*
 * Searches a base by text or by section code, prints the page for given work files, and lists the
 * sections a code covers. Both searches take the same path: --group comes out of the arguments,
 * BASE is made absolute, the user's text becomes code page 1251, and printSearchRows writes what
 * was found. Arguments are checked before the configuration is read.
 */
#include "tool/common.h"
#include "store/paths.h"

#include "browse/printpage.h"
#include "config/sectiontable.h"
#include "browse/worksearch.h"
#include "config/config.h"
#include "store/cp1251.h"

#include <QDir>
#include <QFileInfo>

namespace lumo::tool {
namespace {

ConfigLines loadConfig()
{
    const std::optional<ConfigLines> config = LoadConfig();
    if (!config)
        throw UsageError{configMissingMessage().section(QLatin1Char('\n'), 0, 0)};
    return *config;
}

QString baseArgument(const QString &arg)
{
    if (!QFileInfo(arg).isDir())
        throw UsageError{QStringLiteral("BASE: no such folder: %1").arg(arg)};
    // Rows name their files by full path, whatever folder the tool was started in.
    return withSlash(QDir(arg).absolutePath());
}

// Removes --group from args, so it has to run before expectCount. Without the option it gives 0,
// the same as "--group 0".
int groupOption(QStringList &args)
{
    const QStringList g = takeOption(args, QStringLiteral("--group"));
    if (g.isEmpty())
        return 0;
    const int group = toInt(g[0], QStringLiteral("--group"));
    if (group < 0)
        throw UsageError{QStringLiteral("--group: not a group number: %1").arg(g[0])};
    return group;
}

// Writes kSearchColumns cells and then the path on one line for each row, parted by tabs.
void printSearchRows(const QList<SearchRow> &rows)
{
    for (const SearchRow &r : rows) {
        QStringList fields;
        for (int c = 0; c < kSearchColumns; ++c) {
            QByteArray f = listCell(r, c);
            // Replacing single bytes works because code page 1251 uses one byte for each
            // character, so a tab byte is never part of another one.
            for (char &ch : f)
                if (ch == '\t' || ch == '\r' || ch == '\n')
                    ch = ' ';
            fields << cp1251::toUnicode(f);
        }
        // The path is already Unicode and is not decoded. If a name holds a tab or line break, the
        // printed path differs from the real one.
        QString path = r.row.path;
        for (QChar &ch : path)
            if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
                ch = QLatin1Char(' ');
        fields << path;
        printUtf8Line(fields.join(QLatin1Char('\t')));
    }
}

} // namespace

int cmdSearch(QStringList args)
{
    const int group = groupOption(args);
    expectCount(args, 2, "search [--group N] BASE TEXT");
    const QString base = baseArgument(args[0]);
    // Conversion comes first because normaliseSearchText takes bytes, not a QString.
    const QByteArray text = normaliseSearchText(toCp1251(args[1], QStringLiteral("TEXT")));
    const ConfigLines config = loadConfig();
    printSearchRows(searchWorkRows(config, base, text, group));
    return 0;
}

int cmdSection(QStringList args)
{
    const int group = groupOption(args);
    expectCount(args, 2, "section [--group N] BASE CODE");
    const QString base = baseArgument(args[0]);
    const QByteArray code = toCp1251(args[1], QStringLiteral("CODE"));
    const ConfigLines config = loadConfig();
    printSearchRows(sectionWorkRows(config, base, code, group));
    return 0;
}

int cmdPrintPage(QStringList args)
{
    const QStringList heading = takeOption(args, QStringLiteral("--heading"));
    if (args.isEmpty())
        throw UsageError{QStringLiteral("usage: lumo-tool print-page [--heading TEXT] WORKFILE...")};
    // All names are checked before any page is built, so one wrong name leaves the output empty.
    for (const QString &f : args)
        if (!QFileInfo(f).isFile())
            throw UsageError{QStringLiteral("WORKFILE: no such file: %1").arg(f)};
    // Stays unset without --heading, while --heading "" sets an empty one, so printPageBytes can
    // tell the two apart.
    std::optional<QByteArray> h;
    if (!heading.isEmpty())
        h = toCp1251(heading[0], QStringLiteral("--heading"));
    printRaw(printPageBytes(args, h));
    return 0;
}

// Called by cmdConfig once it has taken the word "covered" off args, which leaves CODE alone.
int cmdConfigCovered(QStringList args)
{
    expectCount(args, 1, "config covered CODE");
    const QByteArray code = toCp1251(args[0], QStringLiteral("CODE"));
    for (const QByteArray &c : CoveredSections(loadConfig(), code))
        printLine(c);
    return 0;
}

} // namespace lumo::tool
