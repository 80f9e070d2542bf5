#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <optional>

namespace lumo {

inline const QString kCommentsFileName = QStringLiteral("comments.ldx");

// The jury's verdict on one work, as stored in comments.ldx: "diploma;score;young".
struct NominationRecord
{
    int diploma = 0; // 0 none, 1..3 diploma of that degree, 4 certificate of merit
    double score = 0;
    bool young = false;
};

inline constexpr int kDiplomaCount = 5;

// Upper-case hex MD5 of the whole file. Throws IoError when it cannot be read.
QByteArray ContentKey(const QString &path);

// The stored value for the work, or empty when there is none (or either file is missing).
QByteArray ReadNomination(const QString &folder, const QString &workFile);
// Replaces or appends the work's line in comments.ldx; nothing when the work file is
// missing. Throws IoError when comments.ldx cannot be written.
void WriteNomination(const QString &folder, const QString &workFile, const QByteArray &value);

// A value that cannot be understood (a field that is no number, fewer than two ";", a
// diploma outside 0..4) reads as no nomination: the default record, and valid false.
NominationRecord ParseNomination(const QByteArray &value, const QLocale &locale = QLocale::system(), bool *valid = nullptr);
// The short text of the lists' "Номинация" column (cp1251), or empty.
QByteArray NominationText(const QString &folder, const QString &workFile, const QLocale &locale = QLocale::system());
QByteArray NominationText(const NominationRecord &record, const QLocale &locale = QLocale::system());

// The value line for a record, the score written as formatScore writes it.
QByteArray nominationValue(const NominationRecord &record, const QLocale &locale = QLocale::system());

// General format, up to 15 significant digits, no trailing zeros, the locale's decimal
// separator, no digit grouping.
QString formatScore(double score, const QLocale &locale = QLocale::system());
// The reverse of formatScore; none for anything but a finite number written with the
// locale's decimal separator.
std::optional<double> parseScore(const QString &text, const QLocale &locale = QLocale::system());

// "Нет", "I", "II", "III", "ГР".
QString diplomaCode(int diploma);
// "Нет диплома", "Диплом I степени", ... "Грамота".
QString diplomaName(int diploma);

} // namespace lumo
