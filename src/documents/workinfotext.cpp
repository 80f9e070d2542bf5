/*
 * Builds the plain text summary of one work: theme, school, authors and supervisors from the
 * work's side, then the jury's verdict looked up in the base folder. The result is one string with
 * lines separated by LF, or nothing when the path is not a file or the file is not at work level.
 */
#include "documents/workinfotext.h"

#include "store/cp1251.h"
#include "store/nominations.h"
#include "store/schoolfile.h"
#include "store/workfile.h"

#include <QFileInfo>
#include <QStringList>

namespace lumo {

std::optional<QString> workInfoText(const QString &baseFolder, const QString &workFile, const QLocale &locale)
{
    if (!QFileInfo(workFile).isFile())
        return std::nullopt;
    const WorkReader work(workFile);
    if (!work.isWorkLevel())
        return std::nullopt;
    auto u = [](const QByteArray &b) { return cp1251::toUnicode(b); };
    const QString sp = QStringLiteral(" ");
    const QString comma = QStringLiteral(", ");

    QStringList lines;
    lines << QStringLiteral("Тема: ") + u(work.field("theme"));
    lines << QStringLiteral("Учебное заведение: ") + u(SchoolCaption(workFile));
    lines << QStringLiteral("Авторы:");
    // Blanks and commas are added whether or not a field is filled, so an author without a
    // patronymic still gets both separators.
    for (const TDataChild &a : work.authors())
        lines << sp + u(a[ChildField::Surname]) + sp + u(a[ChildField::FirstName]) + sp + u(a[ChildField::Patronymic])
                     + comma + u(a[ChildField::School]) + comma + u(a[ChildField::Grade]);
    lines << QStringLiteral("Научные руководители:");
    for (const TDataTeach &t : work.supervisors())
        lines << sp + u(t[TeachField::Surname]) + sp + u(t[TeachField::FirstName]) + sp + u(t[TeachField::Patronymic])
                     + comma + u(t[TeachField::Position]);

    const NominationRecord r = ParseNomination(ReadNomination(baseFolder, workFile), locale);
    // The line appears if either award is present, and " + " only between two: diploma 0 with the
    // youth mark gives just the youth diploma.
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
    // A score of 0 gets no line.
    if (r.score > 0)
        lines << QStringLiteral("Балл: ") + formatScore(r.score, locale);
    return lines.join(QLatin1Char('\n'));
}

} // namespace lumo
