#include "documents/workinfotext.h"

#include "store/cp1251.h"
#include "store/nominations.h"
#include "store/schoolfile.h"
#include "store/workfile.h"

#include <QStringList>

namespace lumo {

std::optional<QString> WorkInfoText(const QString &baseFolder, const QString &workFile, const QLocale &locale)
{
    if (!IsWorkLevel(workFile))
        return std::nullopt;
    const WorkReader work(workFile);
    auto u = [](const QByteArray &b) { return cp1251::toUnicode(b); };
    const QString sp = QStringLiteral(" ");
    const QString comma = QStringLiteral(", ");

    QStringList lines;
    lines << QStringLiteral("Тема: ") + u(work.field("theme"));
    lines << QStringLiteral("Учебное заведение: ") + u(SchoolCaption(workFile));
    lines << QStringLiteral("Авторы:");
    for (const TDataChild &a : work.authors())
        lines << sp + u(a[0]) + sp + u(a[1]) + sp + u(a[2]) + comma + u(a[6]) + comma + u(a[7]);
    lines << QStringLiteral("Научные руководители:");
    for (const TDataTeach &t : work.supervisors())
        lines << sp + u(t[0]) + sp + u(t[1]) + sp + u(t[2]) + comma + u(t[3]);

    const NominationRecord r = ParseNomination(ReadNomination(baseFolder, workFile), locale);
    if (r.diploma > 0 || r.young) {
        QString line = QStringLiteral("Номинация: ");
        if (r.diploma > 0)
            line += diplomaName(r.diploma);
        if (r.diploma > 0 && r.young)
            line += QStringLiteral(" + ");
        if (r.young)
            line += QStringLiteral("Диплом молодежного жюри");
        lines << line;
    }
    if (r.score > 0)
        lines << QStringLiteral("Балл: ") + formatScore(r.score, locale);
    return lines.join(QLatin1Char('\n'));
}

} // namespace lumo
