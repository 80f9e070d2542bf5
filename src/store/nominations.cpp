/*
 * Keeps jury verdicts in a folder's comments file, one "key=value" line per work, the key being a
 * digest of the work's bytes rather than its name. Reading finds the line by that key, then parses
 * the value into a record that can be shown as short text. Writing goes through the whole file:
 * read all lines, change or add one, save them all. Scores pass through one format and parse pair,
 * with a more lenient reader for stored values.
 */
#include "store/nominations.h"

#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/readfile.h"
#include "store/savefile.h"
#include "store/tagged.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace lumo {
namespace {

QString commentsPath(const QString &folder)
{
    QString f = folder;
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    return f + kCommentsFileName;
}

// The key part of a comments line: what stands before its first "=", or none.
std::optional<QByteArray> keyOfLine(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return line.left(eq);
}

// The first match wins, letter case ignored, so reading and replacing agree on the line when a key
// occurs twice. Lines without "=" are skipped.
int findKeyLine(const Lines &lines, const QByteArray &key)
{
    const QByteArray folded = cp1251::asciiLower(key);
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<QByteArray> k = keyOfLine(lines[i]);
        if (k && cp1251::asciiLower(*k) == folded)
            return i;
    }
    return -1;
}

// A stored score: written with this computer's decimal separator or another one's, so
// "7,5" and "7.5" both read, whatever the separator is here.
std::optional<double> storedScore(const QByteArray &field, const QLocale &locale)
{
    const QString text = cp1251::toUnicode(field);
    if (const std::optional<double> v = parseScore(text, locale))
        return v;
    // With a comma locale "7.5" fails above and is read here as a C number; "1.234,5" becomes
    // "1.234.5" and is refused for its two points.
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    if (plain.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    return parseScore(plain, QLocale::c());
}

QByteArray toBytes(const QString &text)
{
    return cp1251::fromUnicode(text).value_or(QByteArray());
}

} // namespace

// A renamed or moved work keeps its key, while changing a single byte gives it a new one. The file
// is hashed as a stream, and a read error throws instead of yielding the digest of a part.
QByteArray ContentKey(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file))
        throw IoError::cannotOpen(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        throw IoError::cannotRead(path);
    return hash.result().toHex().toUpper();
}

QByteArray ReadNomination(const QString &folder, const QString &workFile)
{
    const QString comments = commentsPath(folder);
    if (!QFileInfo(comments).isFile() || !QFileInfo(workFile).isFile())
        return {};
    const Lines lines = readLinesAnyBreak(comments);
    const int i = findKeyLine(lines, ContentKey(workFile));
    if (i < 0)
        return {};
    // findKeyLine matches only lines with "=", so indexOf cannot fail here; further "=" signs stay
    // in the value.
    return lines[i].mid(lines[i].indexOf('=') + 1);
}

void WriteNomination(const QString &folder, const QString &workFile, const QByteArray &value)
{
    if (!QFileInfo(workFile).isFile())
        return;
    const QString comments = commentsPath(folder);
    Lines lines;
    // Tests exists(), not isFile(): a folder of that name makes the read throw. Any read failure
    // likewise ends the call before the save, which would otherwise drop the other works' lines.
    if (QFileInfo(comments).exists())
        lines = readLinesAnyBreak(comments);
    const QByteArray key = ContentKey(workFile);
    const QByteArray line = key + '=' + value;
    const int i = findKeyLine(lines, key);
    if (i >= 0)
        lines[i] = line;
    else
        lines.append(line);
    saveWholeFile(comments, joinCrLf(lines));
}

NominationRecord ParseNomination(const QByteArray &value, const QLocale &locale, bool *valid)
{
    if (valid)
        *valid = true;
    // No verdict is a valid state, so valid stays true here.
    if (value.isEmpty() || value == "0;0;0")
        return {};
    auto invalid = [valid] {
        if (valid)
            *valid = false;
        return NominationRecord{};
    };
    const qsizetype s1 = value.indexOf(';');
    if (s1 < 0)
        return invalid();
    const qsizetype s2 = value.indexOf(';', s1 + 1);
    if (s2 < 0)
        return invalid();
    bool ok = false;
    const int diploma = value.left(s1).trimmed().toInt(&ok);
    if (!ok || diploma < 0 || diploma >= kDiplomaCount)
        return invalid();
    const std::optional<double> score = storedScore(value.mid(s1 + 1, s2 - s1 - 1), locale);
    if (!score)
        return invalid();
    // Anything but empty or exactly "0" counts as young: "2;7.5;1" gives diploma 2, score 7.5,
    // young true.
    const QByteArray young = value.mid(s2 + 1);
    return NominationRecord{diploma, *score, !young.isEmpty() && young != "0"};
}

QByteArray NominationText(const NominationRecord &r, const QLocale &locale)
{
    if (r.diploma == 0 && r.score == 0 && !r.young)
        return {};
    QString text = diplomaCode(r.diploma) + QStringLiteral(" (") + formatScore(r.score, locale) + QLatin1Char(')');
    if (r.young)
        text += QStringLiteral(" + ДМЖ");
    return toBytes(text);
}

QByteArray NominationText(const QString &folder, const QString &workFile, const QLocale &locale)
{
    return NominationText(ParseNomination(ReadNomination(folder, workFile), locale), locale);
}

// Unlike NominationText, a default record is not left empty but written as "0;0;0", which
// ParseNomination accepts as valid.
QByteArray nominationValue(const NominationRecord &r, const QLocale &locale)
{
    return QByteArray::number(r.diploma) + ';' + toBytes(formatScore(r.score, locale)) + ';' + (r.young ? '1' : '0');
}

QString formatScore(double score, const QLocale &locale)
{
    if (score == 0)
        score = 0; // no "-0"
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3".
    QString text = QLocale::c().toString(score, 'g', 15);
    const QString point = QString(locale.decimalPoint());
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

std::optional<double> parseScore(const QString &input, const QLocale &locale)
{
    QString text = input.trimmed();
    const QString point = QString(locale.decimalPoint());
    if (point != QLatin1String(".")) {
        // Where the separator is a comma, a point is refused rather than taken for a second
        // decimal sign.
        if (text.contains(QLatin1Char('.')))
            return std::nullopt;
        text.replace(point, QStringLiteral("."));
    }
    QLocale c = QLocale::c();
    // Without this, "1,234" would read as 1234 where the separator is a point.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The array order is the stored diploma number; a number outside it gives an empty string.
QString diplomaCode(int diploma)
{
    static const char *const codes[kDiplomaCount] = {"Нет", "I", "II", "III", "ГР"};
    return (diploma >= 0 && diploma < kDiplomaCount) ? QString::fromUtf8(codes[diploma]) : QString();
}

QString diplomaName(int diploma)
{
    static const char *const names[kDiplomaCount] = {"Нет диплома", "Диплом I степени", "Диплом II степени",
                                                     "Диплом III степени", "Грамота"};
    return (diploma >= 0 && diploma < kDiplomaCount) ? QString::fromUtf8(names[diploma]) : QString();
}

} // namespace lumo
