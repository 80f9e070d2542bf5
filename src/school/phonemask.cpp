#include "school/phonemask.h"

namespace lumo {
namespace {

// The positions of the seven required digits in "(___)___-__-__".
constexpr int kRequiredDigits[] = {5, 6, 7, 9, 10, 12, 13};

} // namespace

PhoneState phoneState(const QString &text)
{
    if (text.isEmpty() || text == kEmptyPhone)
        return PhoneState::Empty;
    if (text.size() != kEmptyPhone.size())
        return PhoneState::Incomplete;
    for (int pos : kRequiredDigits)
        if (!text.at(pos).isDigit())
            return PhoneState::Incomplete;
    return PhoneState::Complete;
}

} // namespace lumo
