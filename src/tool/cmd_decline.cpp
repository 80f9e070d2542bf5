/*
 * Prints a person's name in the case named by a Russian question, or in five cases when none is
 * asked for. The question is put together first, then the number of words and their code page are
 * checked, and only then is the name declined.
 */
#include "tool/common.h"

#include "documents/declension.h"

namespace lumo::tool {

int cmdDecline(QStringList args)
{
    static const char *synopsis = "decline [--case кого|кому|кем|о ком] SURNAME NAME [PATRONYMIC]";
    // From "--case о ком SURNAME NAME" the option takes only "о"; "ком" stays in front and would
    // count as the surname if it were not removed below.
    const QStringList question = takeOption(args, QStringLiteral("--case"));
    // "о ком" may come as one argument or as two.
    if (!question.isEmpty() && question.first() == QStringLiteral("о") && !args.isEmpty()
        && args.first() == QStringLiteral("ком"))
        args.removeFirst();
    if (args.size() != 2 && args.size() != 3)
        throw UsageError{QStringLiteral("usage: lumo-tool %1").arg(QString::fromUtf8(synopsis))};
    for (const QString &a : std::as_const(args)) {
        if (a.startsWith(QLatin1String("--")))
            throw UsageError{QStringLiteral("decline: unknown option %1").arg(a)};
        toCp1251(a, QStringLiteral("decline")); // a name must survive the code page of the files
    }
    // value(2) gives an empty patronymic when there are only two words, where at(2) would be out
    // of range.
    const PersonName person{args.at(0), args.at(1), args.value(2)};

    if (!question.isEmpty()) {
        // A lone "о" is completed to "о ком", whether or not "ком" followed it.
        const QString q = question.first() == QStringLiteral("о") ? QStringLiteral("о ком") : question.first();
        const std::optional<NameCase> nameCase = nameCaseFromQuestion(q);
        if (!nameCase)
            throw UsageError{QStringLiteral("decline: --case must be кого, кому, кем or о ком, not %1").arg(q)};
        printUtf8Line(fullName(declineName(person, *nameCase)));
        return 0;
    }
    const std::pair<const char *, NameCase> all[] = {
        {"кто", NameCase::Nominative}, {"кого", NameCase::Genitive}, {"кому", NameCase::Dative},
        {"кем", NameCase::Instrumental}, {"о ком", NameCase::Prepositional}};
    for (const auto &[label, nameCase] : all)
        printUtf8Line(QString::fromUtf8(label) + QStringLiteral(": ") + fullName(declineName(person, nameCase)));
    return 0;
}

} // namespace lumo::tool
