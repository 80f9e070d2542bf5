#pragma once

#include <optional>

#include "store/workfile.h"
#include "store/workwriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lumo {

// Author record indices the dialog and its checks work with.
namespace child {
inline constexpr int Surname = 0, Name = 1, SecondName = 2, BornDate = 3, Phone = 4, Address = 5, School = 6,
                     Grade = 7, DocumentKind = 8, Series = 9, Number = 10, IssuedBy = 11, IssueDate = 12,
                     FatherSurname = 13, FatherName = 14, FatherSecondName = 15, FatherPhone = 16,
                     MotherSurname = 17, MotherName = 18, MotherSecondName = 19, MotherPhone = 20, Mail = 21,
                     SchoolType = 22, SchoolName = 23, SchoolNumber = 24;
}

// Lower case with an upper-case first letter, Cyrillic included: how a first name,
// a patronymic and a parent's name are kept.
QString properName(const QString &text);
// Only the first letter raised: a supervisor's names.
QString firstLetterUpper(const QString &text);

// "type name", and " №number" when a number is given.
QString composeInstitution(const QString &type, const QString &name, const QString &number);

// The first mandatory field of an author record that is empty after trimming blanks:
// surname, first name, patronymic, institution, class; then the mother's three names
// when any of them is given, then the father's. -1 when all are there.
int firstMissingAuthorField(const TDataChild &record);
// Every such field, in the same order.
QList<int> missingAuthorFields(const TDataChild &record);
// Surname, first name, patronymic and position; -1 when all are there.
int firstMissingTeacherField(const TDataTeach &record);
QList<int> missingTeacherFields(const TDataTeach &record);

// "SURNAME name patronymic": a person's line in the form's lists.
QString personLine(const QByteArray &surname, const QByteArray &name, const QByteArray &secondName);

// Text a person typed into a field that code page 1251 cannot hold: the message names
// the field and the character.
QString unencodableMessage(const QString &field, const QString &character);
// A line of a field that would read as a line of the work file's own tags.
QString tagLineMessage(const QString &field, const QString &line);
// The first line of text that reads as a tag line (readsAsTagLine), or none.
std::optional<QString> firstTagLine(const QString &text);

// "LumoDataFile.ldx" when the folder does not hold it, else "LumoDataFile(N).ldx" for
// the smallest N >= 1 it does not hold.
QString freeDataFileName(const QString &folder);

// The first mandatory item that is missing, in the order the form moves to it.
enum class MissingItem { None, Group, Section, Theme, Author };

inline const QString kMandatoryMessage = QStringLiteral("Заполнены не все обязательные поля");

// Group chosen, section chosen, a theme or one fixed for the section by the
// configuration, at least one author.
MissingItem missingMandatory(const WorkRecord &record, const Lines &config);

// First line of the configuration's standart_theme entry for the code; none when the
// code has no entry or the entry is empty.
std::optional<QByteArray> standardTheme(const Lines &config, const QByteArray &section);
// Whether the code is a line of the configuration's noteacher list.
bool isNoTeacherSection(const Lines &config, const QByteArray &section);
// What the form does for a section: a fixed theme replaces the typed one, and a section
// without supervisors drops them.
void applySectionRules(WorkRecord &record, const Lines &config);

} // namespace lumo
