/*
 * Converts between code page 1251 bytes and Unicode, and folds, trims and compares text as bytes.
 * Each byte stands for exactly one UTF-16 unit, so both directions go unit by unit through decode
 * and encode. The functions keep no state and leave their arguments unchanged.
 */
#include "store/cp1251.h"

#include "store/qtcompat.h"

#include <QStringList>
#include <array>

namespace lumo::cp1251 {
namespace {

// 0x80..0xBF; 0x98 has no character in the code page and keeps its own value.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The code page holds А..я in Unicode order from 0xC0, so an offset is enough there: 0xE0 gives
// 0x0430. Only the 64 codes between ASCII and that block need the table.
char16_t decode(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xC0)
        return char16_t(0x0410 + (b - 0xC0));
    return kHigh[b - 0x80];
}

// The inverse of decode, so every byte survives a round trip. Ё (0x0401) is entry 40 of the table
// and gives 0xA8; -1 means the unit has no byte.
int encode(char16_t u)
{
    if (u < 0x80)
        return u;
    if (u >= 0x0410 && u <= 0x044F)
        return 0xC0 + (u - 0x0410);
    for (int i = 0; i < 64; ++i)
        if (kHigh[size_t(i)] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

QString toUnicodeText(const QList<QByteArray> &lines)
{
    QStringList out;
    for (const QByteArray &line : lines)
        out << toUnicode(line);
    return out.join(QLatin1Char('\n'));
}

QString toUnicode(std::string_view bytes)
{
    QString out(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar *d = out.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        d[i] = QChar(decode(static_cast<unsigned char>(bytes[i])));
    return out;
}

// One character without a byte rejects the whole text, so a caller never gets a shortened or
// altered copy.
std::optional<QByteArray> fromUnicode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = encode(c.unicode());
        if (b < 0)
            return std::nullopt;
        out.append(char(b));
    }
    return out;
}

QString firstUnencodable(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (encode(text.at(i).unicode()) >= 0)
            continue;
        int end = i + 1;
        if (text.at(i).isHighSurrogate() && end < text.size() && text.at(end).isLowSurrogate())
            ++end;
        // An emoji's presentation selector belongs to it.
        if (end < text.size() && text.at(end).unicode() >= 0xFE00 && text.at(end).unicode() <= 0xFE0F)
            ++end;
        return text.mid(i, end - i);
    }
    return QString();
}

// The work is done on the unsigned value, since a plain char may be negative from 0x80 up and
// would miss the Cyrillic range. Ё lies outside the alphabet block and 16 codes from its small
// letter, not 32, so it has its own case.
char toLower(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z')
        return char(b + 32);
    if (b >= 0xC0 && b <= 0xDF)
        return char(b + 32);
    if (b == 0xA8)
        return char(0xB8);
    return c;
}

char toUpper(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z')
        return char(b - 32);
    if (b >= 0xE0)
        return char(b - 32);
    if (b == 0xB8)
        return char(0xA8);
    return c;
}

QByteArray toLower(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out)
        c = toLower(c);
    return out;
}

QByteArray toUpper(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out)
        c = toUpper(c);
    return out;
}

QByteArray asciiLower(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return out;
}

std::string_view trimControl(std::string_view text)
{
    // Without the unsigned cast, Cyrillic bytes could count as negative, pass the <= 0x20 test and
    // be trimmed away. Text of blanks alone leaves b == e and an empty result.
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20)
        --e;
    return text.substr(b, e - b);
}

QByteArray trimControl(const QByteArray &text)
{
    const std::string_view t = trimControl(std::string_view(text.constData(), size_t(text.size())));
    return QByteArray(t.data(), qsizetype(t.size()));
}

QByteArray trimBlanks(const QByteArray &text)
{
    Index b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    return text.mid(b, e - b);
}

// Letters are folded to upper case, which matters for the signs between the two alphabets: '_'
// (0x5F) sorts after 'B' (0x42), so "a_" comes after "ab". Cyrillic is not folded, so large
// letters precede small ones, and Ё (0xA8) precedes А (0xC0). "abc" against "ABCD" gives -1 by
// length.
int compareText(const QByteArray &a, const QByteArray &b)
{
    const Index n = qMin(a.size(), b.size());
    for (Index i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace lumo::cp1251
