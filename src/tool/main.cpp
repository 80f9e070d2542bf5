// lumo-tool: the windows' answers without a window, through the same library code.
#include "config/config.h"
#include "config/datafolder.h"
#include "store/errors.h"
#include "tool/common.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

namespace lumo::tool {

// The table is built at the first call and lives until the program ends, so references to its
// entries stay valid. Its order is the order of the help text. A new subcommand needs a row here
// to be found by main and listed by printHelp.
const std::vector<Command> &commands()
{
    static const std::vector<Command> table = {
        {"findtag", "findtag [--range FIRST LAST] FILE NAME", cmdFindTag},
        {"readtag", "readtag [--range FIRST LAST] FILE NAME", cmdReadTag},
        {"config", "config groups | caption CODE | heading CODE | covered CODE", cmdConfig},
        {"list", "list [--group N] BASE", cmdList},
        {"search", "search [--group N] BASE TEXT", cmdSearch},
        {"section", "section [--group N] BASE CODE", cmdSection},
        {"key", "key FILE", cmdKey},
        {"nomination", "nomination BASE WORKFILE", cmdNomination},
        {"nominate", "nominate BASE WORKFILE DIPLOMA SCORE YOUNG", cmdNominate},
        {"import", "import BASE FILE...", cmdImport},
        {"print-page", "print-page [--heading TEXT] WORKFILE...", cmdPrintPage},
        {"render", "render [--calls | --out OUT.docx | --pdf OUT.pdf] [--heading TEXT] --template FILE WORKFILE...", cmdRender},
        {"table", "table [--group N] [--csv] BASE OUT", cmdTable},
        {"write-work", "write-work JSON OUT", cmdWriteWork},
        {"generate", "generate BASE --works N [--attachment-kb K] [--seed S]", cmdGenerate},
        {"decline", "decline [--case кого|кому|кем|о ком] SURNAME NAME [PATRONYMIC]", cmdDecline},
        {"form", "form OUT.html", cmdForm},
        {"check", "check BASE", cmdCheck},
        {"stats", "stats BASE [--json]", cmdStats},
    };
    return table;
}

} // namespace lumo::tool

using namespace lumo::tool;

static void printHelp()
{
    std::puts("lumo-tool: the Lumo database from the command line.\n\nSubcommands:");
    for (const Command &c : commands())
        std::printf("  %s\n", c.synopsis);
    std::puts("\nlumo-tool SUBCOMMAND --help shows one subcommand.");
}

// Picks the subcommand named by the first argument and runs it with the arguments after it. Its
// return value becomes the exit status; a missing or unknown name gives 2.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Needs the application object above, because it asks for the program's directory, and comes
    // before the configuration is checked or a subcommand runs.
    useProgramDataFolder();
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("lumo-tool: no subcommand given (see lumo-tool --help)\n", stderr);
        return 2;
    }
    if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        printHelp();
        return 0;
    }
    const QString name = args.takeFirst();
    for (const Command &c : commands()) {
        if (name != QLatin1String(c.name))
            continue;
        // Found at any position after the name, --help wins over running the subcommand, so its
        // other arguments are not checked.
        if (args.contains(QLatin1String("--help"))) {
            std::printf("usage: lumo-tool %s\n", c.synopsis);
            return 0;
        }
        // A damage message is only a warning: it goes to stderr, apart from the results on stdout,
        // and the subcommand still runs. The byte array is kept in a variable so that constData
        // stays valid for the print.
        const QByteArray damage = lumo::configDamageMessage().toUtf8();
        if (!damage.isEmpty())
            std::fprintf(stderr, "lumo-tool: %s\n", damage.constData());
        // An entry with an empty run would throw std::bad_function_call here, which runReported
        // reports with status 2.
        return runReported(c.name, [&] { return c.run(args); });
    }
    std::fprintf(stderr, "lumo-tool: unknown subcommand %s (see lumo-tool --help)\n", name.toUtf8().constData());
    return 2;
}
