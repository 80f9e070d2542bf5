#pragma once

#include <QString>

namespace lumo {

// The phone mask of the school page and the data-entry program: optional three-digit
// area code, then seven required digits.
inline const QString kPhoneInputMask = QStringLiteral("(999)000-00-00;_");
inline const QString kEmptyPhone = QStringLiteral("(___)___-__-__");

enum class PhoneState { Empty, Complete, Incomplete };
// text as the masked field displays it; the seven required positions decide.
PhoneState phoneState(const QString &text);

} // namespace lumo
