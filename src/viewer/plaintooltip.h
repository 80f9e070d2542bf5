#pragma once

#include <QString>

namespace lumo {

// A tool tip that shows the text exactly: a pupil's "<b>" stays two characters, and a
// long text wraps instead of running off the screen.
inline QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    return QStringLiteral("<qt>") + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</qt>");
}

} // namespace lumo
