#pragma once

#include <QStringList>

namespace lumo {

// The choices of the institution fields, the same on the school page and in the
// data-entry program, so that a pupil's school reads as the coordinator's does.
inline const QStringList kInstitutionTypes = {QStringLiteral("МОУ"), QStringLiteral("МБОУ"), QStringLiteral("МАОУ"),
                                              QStringLiteral("МАУДОД")};
inline const QStringList kInstitutionNames = {
    QStringLiteral("лицей"), QStringLiteral("гимназия"), QStringLiteral("школа"), QStringLiteral("центр"),
    QStringLiteral("Челябинский областной центр дополнительного образования детей")};

} // namespace lumo
