#pragma once

#include <QString>

namespace lumo {

// Web pages the shell's links open; kept here so that a new address is one edit.
inline const QString kAuthorSiteUrl = QStringLiteral("https://lumo-soft.ru/");
inline const QString kProgramSiteUrl = QStringLiteral("https://lumo-conf.ru/registration/");

} // namespace lumo
