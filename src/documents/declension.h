#pragma once

#include <QString>
#include <optional>

// Russian personal names in the cases a diploma or a letter needs. The rules are the
// grammar's: the gender of the person, then the ending class of each word.
namespace lumo {

enum class NameCase { Nominative, Genitive, Dative, Instrumental, Prepositional };
enum class Gender { Unknown, Male, Female };

struct PersonName
{
    QString surname;
    QString name;
    QString patronymic;
};

// "кого", "кому", "кем", "ком" or "о ком" (letter case and blanks ignored).
std::optional<NameCase> nameCaseFromQuestion(const QString &question);

// From the patronymic, else the first name, else the surname.
Gender personGender(const PersonName &person);

QString declineSurname(const QString &surname, Gender gender, NameCase nameCase);
QString declineFirstName(const QString &name, Gender gender, NameCase nameCase);
QString declinePatronymic(const QString &patronymic, Gender gender, NameCase nameCase);

// Every part in the case, the gender found from the name itself. Letter case is kept:
// ИВАНОВА gives ИВАНОВОЙ, Иванова gives Ивановой.
PersonName declineName(const PersonName &person, NameCase nameCase);

// Surname, name and patronymic with single blanks; empty parts left out.
QString fullName(const PersonName &person);
// "М. П. Иванова": the initials of the name and patronymic before the surname.
QString initialsAndSurname(const PersonName &person);

} // namespace lumo
