/*
 * Answers questions about the configuration, choosing by the first word: the groups, a section's
 * caption or heading, or the sections a code covers. The configuration is loaded before that word
 * is examined, so without one even an unknown word gets the message about the configuration.
 */
#include "tool/common.h"

#include "config/config.h"
#include "config/datafolder.h"

#include <QFileInfo>

namespace lumo::tool {

int cmdConfig(QStringList args)
{
    const char *synopsis = "config groups | config caption CODE | config heading CODE | config covered CODE";
    if (args.isEmpty())
        throw UsageError{QStringLiteral("usage: lumo-tool %1").arg(QString::fromUtf8(synopsis))};
    // With the word removed, each branch counts only its own arguments: none for groups, one for
    // the others.
    const QString what = args.takeFirst();
    const std::optional<ConfigLines> config = LoadConfig();
    // Only a config.txt can be empty: name it.
    if (!config)
        throw UsageError{QFileInfo(dataFilePath(kConfigFileName)).absoluteFilePath() + QStringLiteral(": ")
                         + configMissingMessage().section(QLatin1Char('\n'), 0, 0)};
    if (what == QLatin1String("groups")) {
        expectCount(args, 0, "config groups");
        for (const QByteArray &e : GroupChoices(*config))
            printLine(e);
        return 0;
    }
    if (what == QLatin1String("caption")) {
        expectCount(args, 1, "config caption CODE");
        printLine(SectionCaption(*config, toCp1251(args[0], QStringLiteral("CODE"))));
        return 0;
    }
    if (what == QLatin1String("heading")) {
        expectCount(args, 1, "config heading CODE");
        printLine(SectionHeading(*config, toCp1251(args[0], QStringLiteral("CODE")), true));
        return 0;
    }
    // The callee counts the arguments itself and loads the configuration a second time.
    if (what == QLatin1String("covered")) {
        return cmdConfigCovered(args);
    }
    throw UsageError{QStringLiteral("usage: lumo-tool %1").arg(QString::fromUtf8(synopsis))};
}

} // namespace lumo::tool
