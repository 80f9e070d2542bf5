#pragma once

#include <QString>

// What Word itself accepts of the insertion point's calls, shared by the document
// writers so that the .docx and the PDF export stop at the same call.
namespace lumo::wordlimits {

inline constexpr double kMinFontSize = 1;
inline constexpr double kMaxFontSize = 1638;
inline constexpr int kMaxParagraphSpace = 1584;

// Each throws Error, in Word's words, for a value Word refuses.
void checkFontName(const QString &name);
void checkFontSize(double points);
void checkLineSpacingRule(int rule);
void checkAlignment(int value);
void checkSpaceBefore(int points);
void checkSpaceAfter(int points);

// Typed text as Word takes it: CR, LF and CR LF each end a paragraph; every other
// character goes to character(c).
template<typename Character, typename Paragraph>
void splitTyped(const QString &text, Character character, Paragraph paragraph)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            paragraph();
        } else if (c == QLatin1Char('\n')) {
            paragraph();
        } else {
            character(c);
        }
    }
}

} // namespace lumo::wordlimits
