#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <string_view>

// Code page 1251: the only character set of the data files. The store keeps bytes;
// these helpers convert where text meets a person, and own the case rules.
namespace lumo::cp1251 {

QString toUnicode(std::string_view bytes);
inline QString toUnicode(const QByteArray &bytes) { return toUnicode(std::string_view(bytes.constData(), size_t(bytes.size()))); }
// Lines of a text field as one text, joined by line feeds: what an edit box shows.
QString toUnicodeText(const QList<QByteArray> &lines);

// None when a character has no place in the code page.
std::optional<QByteArray> fromUnicode(const QString &text);
// The first character the code page cannot hold, whole (both halves of a surrogate
// pair, with a variation selector after it), or an empty string.
QString firstUnencodable(const QString &text);

// Latin A-Z, Cyrillic А-Я and Ё.
char toLower(char c);
char toUpper(char c);
QByteArray toLower(const QByteArray &text);
QByteArray toUpper(const QByteArray &text);

// ASCII A-Z only: the folding of tag names.
QByteArray asciiLower(const QByteArray &text);

// Removes bytes below 0x21 at both ends (blanks and control characters).
std::string_view trimControl(std::string_view text);
QByteArray trimControl(const QByteArray &text);
// Removes blanks (0x20) only, at both ends.
QByteArray trimBlanks(const QByteArray &text);

// The list order: Latin letters without regard to case, every other byte by its code,
// a key that begins the other sorts first. <0, 0, >0.
int compareText(const QByteArray &a, const QByteArray &b);

} // namespace lumo::cp1251
