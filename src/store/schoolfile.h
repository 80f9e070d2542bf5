#pragma once

#include "store/tagged.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace lumo {

// The school information file of a base: its level line "s" and 18 data lines.
inline const QString kSchoolFileName = QStringLiteral("info.ldx");

// The data lines of info.ldx, in file order. The page's fields 1 to 14 are data lines
// 0 to 13 (field number = data line + 1).
enum SchoolLine : int {
    SchoolCaptionLine = 0,
    SchoolAddressLine,
    SchoolPhoneLine,
    SchoolEmailLine,
    CoordinatorSurnameLine,
    CoordinatorNameLine,
    CoordinatorPatronymicLine,
    CoordinatorWorkPhoneLine,
    CoordinatorHomePhoneLine,
    DirectorSurnameLine,
    DirectorNameLine,
    DirectorPatronymicLine,
    SecretaryPhoneLine,
    FaxLine,
    InstitutionTypeLine,
    InstitutionNameLine,
    InstitutionNumberLine,
    SchoolCityLine,
    kSchoolLineCount
};

// The whole file: level "s" and the data tag, 23 lines with CR LF.
QByteArray schoolFileBytes(const std::array<QByteArray, kSchoolLineCount> &data);
// Writes info.ldx whole through SaveFile. Throws IoError naming the file.
void writeSchoolFile(const QString &path, const std::array<QByteArray, kSchoolLineCount> &data);

// The data lines of a school information file, when it exists and holds a data tag;
// none otherwise (a file without one counts as missing). Loading fills every field
// whose data line is there: the 14-line form leaves type, name, number and city as
// they are, the 17-line form the city; a 15- or 16-line file fills type (and name) and
// leaves the rest, never reading past its end. Lines beyond the 18th are ignored.
// Throws IoError when the file exists but cannot be read.
std::optional<Lines> readSchoolData(const QString &path);
// The same lines under the stricter check of the work readers: only a file whose
// level is exactly "s" counts. Throws IoError when it cannot be read.
std::optional<Lines> readCheckedSchoolData(const QString &path);

// The school information file that belongs to a work file: info.ldx in the folder above
// the work file's folder.
QString schoolFileForWork(const QString &workPath);

// Line 0 of "data" when the file exists and its level is exactly "s"; else empty.
QByteArray SchoolCaption(const QString &workPath);
// The city line under the same checks, when "data" has more than 17 lines; else empty.
QByteArray SchoolCity(const QString &workPath);

} // namespace lumo
