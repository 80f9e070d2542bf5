/*
 * Checks a base for problems and reports its statistics. Both commands hand the configuration and
 * an absolute BASE with a closing slash to one call and print what it returns; check also turns
 * the result into its exit code.
 */
#include "tool/common.h"

#include "browse/basecheck.h"
#include "browse/basestats.h"
#include "config/config.h"

#include <QDir>
#include <QFileInfo>

namespace lumo::tool {
namespace {

QString baseFolderOf(const QString &arg)
{
    if (!QFileInfo(arg).isDir())
        throw UsageError{QStringLiteral("BASE: no such folder: %1").arg(arg)};
    QString base = QDir(arg).absolutePath();
    return base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
}

ConfigLines configNow()
{
    const std::optional<ConfigLines> config = LoadConfig();
    if (!config)
        throw UsageError{configMissingMessage().section(QLatin1Char('\n'), 0, 0)};
    return *config;
}

// Works on its own copy, so the caller's text is unchanged. It keeps a problem to one line with a
// single tab between path and text.
QString oneLine(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

int cmdCheck(QStringList args)
{
    expectCount(args, 1, "check BASE");
    const QString base = baseFolderOf(args[0]);
    const BaseCheckResult result = checkBase(configNow(), base);
    for (const BaseProblem &p : result.problems)
        printUtf8Line(oneLine(p.path) + QLatin1Char('\t') + oneLine(p.text));
    // 1 is a finding of the check, not a failure to run; wrong arguments or a missing
    // configuration throw instead.
    return result.clean() ? 0 : 1;
}

int cmdStats(QStringList args)
{
    const bool json = takeFlag(args, QStringLiteral("--json"));
    expectCount(args, 1, "stats BASE [--json]");
    const BaseStats stats = baseStatistics(configNow(), baseFolderOf(args[0]));
    if (json)
        printRaw(statsJson(stats));
    else
        printRaw(statsText(stats).toUtf8());
    return 0;
}

} // namespace lumo::tool
