#include "tool/common.h"

#include "documents/nominationform.h"
#include "store/database.h"
#include "store/nominations.h"

#include <QFileInfo>

namespace lumo::tool {
namespace {

void requireWorkFile(const QString &path)
{
    // The window never meets a missing work; here it would silently store nothing.
    if (!QFileInfo(path).isFile())
        throw UsageError{QStringLiteral("WORKFILE: no such file: %1").arg(path)};
}

} // namespace

int cmdKey(QStringList args)
{
    expectCount(args, 1, "key FILE");
    printLine(ContentKey(args[0]));
    return 0;
}

int cmdNomination(QStringList args)
{
    expectCount(args, 2, "nomination BASE WORKFILE");
    const QByteArray value = ReadNomination(args[0], args[1]);
    if (value.isEmpty())
        return 1;
    printLine(value);
    printLine(NominationText(args[0], args[1]));
    return 0;
}

int cmdNominate(QStringList args)
{
    expectCount(args, 5, "nominate BASE WORKFILE DIPLOMA SCORE YOUNG");
    const int diploma = toInt(args[2], QStringLiteral("DIPLOMA"));
    if (diploma < 0 || diploma >= kDiplomaCount)
        throw UsageError{QStringLiteral("DIPLOMA: must be 0 to 4: %1").arg(args[2])};
    if (args[4] != QLatin1String("0") && args[4] != QLatin1String("1"))
        throw UsageError{QStringLiteral("YOUNG: must be 0 or 1: %1").arg(args[4])};
    requireWorkFile(args[1]);
    // The window is only ever opened on a listed work; a key for any other file would
    // stay in comments.ldx for good.
    if (!readWorkHeadline(args[1]))
        throw UsageError{QStringLiteral("WORKFILE: not a work file: %1").arg(args[1])};
    const NominationForm form(args[0], args[1]);
    if (form.accept(NominationFields{diploma, args[3], args[4] == QLatin1String("1")}))
        throw UsageError{QStringLiteral("SCORE: not a number with the decimal separator \"%1\": %2")
                             .arg(QString(QLocale::system().decimalPoint()), args[3])};
    return 0;
}

} // namespace lumo::tool
