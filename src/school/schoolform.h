#pragma once

#include "school/phonemask.h"
#include "store/schoolfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace lumo {

// The rules of the school information page, apart from its widgets: which fields are
// phones and names, what the messages call them, the save checks and the data lines
// they give. The file itself is store/schoolfile.

bool isPhoneLine(int line);
bool isNameLine(int line);
// The field's name as a message names it, e.g. "Фамилия координатора".
QString schoolFieldTitle(int line);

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

} // namespace lumo
