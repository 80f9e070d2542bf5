/*
 * Checks values meant for Word against fixed ranges and throws Error with a Russian message for
 * one outside them. A value in range passes silently and unchanged.
 */
#include "platform/wordlimits.h"

#include "store/errors.h"

namespace lumo::wordlimits {

void checkFontName(const QString &name)
{
    // A name of spaces alone counts as empty.
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("Word не принял имя шрифта: имя пустое."));
}

void checkFontSize(double points)
{
    // Written as a negated range so that NaN, for which every comparison is false, is refused as
    // well. Both limits themselves pass.
    if (!(points >= kMinFontSize && points <= kMaxFontSize))
        throw Error(QStringLiteral("Word не принял размер шрифта %1: допустимы размеры от 1 до 1638.").arg(points));
}

void checkLineSpacingRule(int rule)
{
    if (rule < 0 || rule > 2)
        throw Error(QStringLiteral("Word не принял междустрочный интервал %1.").arg(rule));
}

void checkAlignment(int value)
{
    if (value < 0 || value > 3)
        throw Error(QStringLiteral("Word не принял выравнивание абзаца %1.").arg(value));
}

void checkSpaceBefore(int points)
{
    // Zero and kMaxParagraphSpace are both accepted.
    if (points < 0 || points > kMaxParagraphSpace)
        throw Error(QStringLiteral("Word не принял отступ перед абзацем %1.").arg(points));
}

void checkSpaceAfter(int points)
{
    if (points < 0 || points > kMaxParagraphSpace)
        throw Error(QStringLiteral("Word не принял отступ после абзаца %1.").arg(points));
}

} // namespace lumo::wordlimits
