#pragma once

#include "store/tagged.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace lumo {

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

// The phone mask: optional three-digit area code, then seven required digits.
inline const QString kPhoneInputMask = QStringLiteral("(999)000-00-00;_");
inline const QString kEmptyPhone = QStringLiteral("(___)___-__-__");

bool isPhoneLine(int line);
bool isNameLine(int line);
// The field's name as a message names it, e.g. "Фамилия координатора".
QString schoolFieldTitle(int line);

enum class PhoneState { Empty, Complete, Incomplete };
// text as the masked field displays it; the seven required positions decide.
PhoneState phoneState(const QString &text);

// "МОУ лицей №5": type, a blank, name, and " №" with the number unless that is blank.
QByteArray composeSchoolCaption(const QByteArray &type, const QByteArray &name, const QByteArray &number);

// What the page holds, as typed; phones as displayed in their mask. The caption line
// is composed on saving and not looked at here.
struct SchoolForm
{
    std::array<QString, kSchoolLineCount> texts;
};

enum class SchoolProblem {
    None,
    Missing,         // a mandatory field is empty (after trimming blanks)
    IncompletePhone, // a phone shows some digits but not all seven required ones
    Unencodable,     // a character code page 1251 cannot hold
    LineBreak,       // a pasted line break would split the data line
    TagLine          // the text reads as a tag line of the file and would end its data
};

struct SchoolCheck
{
    SchoolProblem problem = SchoolProblem::None;
    int line = -1;       // the data line of the field at fault
    QString character;   // for Unencodable; the line for TagLine
    bool ok() const { return problem == SchoolProblem::None; }
};

// The save checks in their order: type, city, name; then the coordinator's names,
// address, e-mail and the director's names; then every field for an incomplete phone,
// a line break, a character outside the code page or a tag line, in page order.
SchoolCheck checkSchoolForm(const SchoolForm &form);
// Every mandatory field that is empty after trimming blanks, in the order of the checks.
QList<int> missingSchoolLines(const SchoolForm &form);
// The Russian message for a failed check.
QString schoolCheckMessage(const SchoolCheck &check);

// The 18 data lines of a form that passed the checks: caption composed, empty phone
// masks as empty lines.
std::array<QByteArray, kSchoolLineCount> schoolDataLines(const SchoolForm &form);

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

} // namespace lumo
