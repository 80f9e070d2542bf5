/*
 * Turns the stored nomination of a work into editable fields and back, using one locale for the
 * points in both directions.
 */
#include "documents/nominationform.h"

#include "store/nominations.h"

namespace lumo {

NominationForm::NominationForm(QString baseFolder, QString workFile, QLocale locale)
    : m_baseFolder(std::move(baseFolder)), m_workFile(std::move(workFile)), m_locale(std::move(locale))
{
}

NominationFields NominationForm::initial() const
{
    const NominationRecord r = ParseNomination(ReadNomination(m_baseFolder, m_workFile), m_locale);
    return NominationFields{r.diploma, formatScore(r.score, m_locale), r.young};
}

std::optional<QString> NominationForm::accept(const NominationFields &fields) const
{
    const std::optional<double> score = parseScore(fields.score, m_locale);
    if (!score)
        return scoreNotNumberMessage();
    // An index outside 0 to kDiplomaCount - 1, such as -1, is stored as 0 instead of being
    // refused, unlike points that are no number.
    const int diploma = (fields.diploma >= 0 && fields.diploma < kDiplomaCount) ? fields.diploma : 0;
    WriteNomination(m_baseFolder, m_workFile, nominationValue(NominationRecord{diploma, *score, fields.young}, m_locale));
    return std::nullopt;
}

QString NominationForm::scoreNotNumberMessage()
{
    return QStringLiteral("Количество баллов должно быть числом");
}

} // namespace lumo
