#include "documents/declension.h"

#include <QStringList>

#include <array>

namespace lumo {
namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

bool ends(const QString &w, const char *utf8) { return w.endsWith(u(utf8)); }

bool oneOf(QChar c, const char *utf8Letters) { return u(utf8Letters).contains(c); }

bool isVowel(QChar c) { return oneOf(c, "аеёиоуыэюя"); }
// After these the genitive of -а is -и, not -ы (spelling rule).
bool velarOrHushing(QChar c) { return oneOf(c, "гкхжшчщ"); }
// After these an unstressed -ой/-ом becomes -ей/-ем.
bool hushingOrTs(QChar c) { return oneOf(c, "жшчщц"); }

// Genitive, dative, instrumental, prepositional.
using Endings = std::array<const char *, 4>;

int slot(NameCase c) { return int(c) - 1; }

// Cuts `cut` letters off the word and puts the ending of the case in their place.
QString inflect(const QString &w, int cut, const Endings &endings, NameCase c)
{
    return w.left(w.size() - cut) + u(endings[size_t(slot(c))]);
}

// A noun of the first declension: -а or -я.
QString firstDeclension(const QString &w, NameCase c)
{
    if (ends(w, "ия"))
        return inflect(w, 1, {"и", "и", "ей", "и"}, c);
    if (ends(w, "я"))
        return inflect(w, 1, {"и", "е", "ей", "е"}, c);
    const QChar before = w.at(w.size() - 2);
    return inflect(w, 1, {velarOrHushing(before) ? "и" : "ы", "е", hushingOrTs(before) ? "ей" : "ой", "е"}, c);
}

// A masculine noun ending in a consonant, -й or -ь.
QString secondDeclension(const QString &w, NameCase c)
{
    const QChar last = w.back();
    if (ends(w, "ий"))
        return inflect(w, 1, {"я", "ю", "ем", "и"}, c);
    if (last == QChar(0x0439) || last == QChar(0x044C)) // й, ь
        return inflect(w, 1, {"я", "ю", "ем", "е"}, c);
    return inflect(w, 0, {"а", "у", hushingOrTs(last) ? "ем" : "ом", "е"}, c);
}

bool isParticle(const QString &w)
{
    static const QStringList particles = u("фон ван дер де ла ле ди да дю бен ибн аль эль оглы кызы")
                                             .split(QLatin1Char(' '));
    return particles.contains(w);
}

Gender surnameHint(const QString &surname)
{
    const QString w = surname.trimmed().toLower().split(QLatin1Char('-')).last();
    for (const char *e : {"ова", "ева", "ёва", "ина", "ына", "ая", "яя"})
        if (ends(w, e))
            return Gender::Female;
    for (const char *e : {"ов", "ев", "ёв", "ин", "ын", "ий", "ый", "ой"})
        if (ends(w, e))
            return Gender::Male;
    return Gender::Unknown;
}

QString surnameWord(const QString &w, Gender g, NameCase c)
{
    if (w.size() < 2)
        return w;
    const bool female = g == Gender::Female;
    const QChar last = w.back();
    const QChar before = w.at(w.size() - 2);

    // Indeclinable: -их/-ых, and every vowel ending but -а/-я (-ко, -енко, -аго, -ово...).
    if (ends(w, "их") || ends(w, "ых") || (isVowel(last) && !oneOf(last, "ая")))
        return w;

    // Adjectival surnames.
    if (female && ends(w, "ая")) {
        // Рыжая -> Рыжей (unstressed after a hushing letter), Толстая -> Толстой.
        const char *e = w.size() > 2 && oneOf(w.at(w.size() - 3), "жшчщ") ? "ей" : "ой";
        return inflect(w, 2, {e, e, e, e}, c);
    }
    if (female && ends(w, "яя"))
        return inflect(w, 2, {"ей", "ей", "ей", "ей"}, c);
    if (!female && w.size() > 3 && (ends(w, "ий") || ends(w, "ый") || ends(w, "ой"))) {
        const QChar stem = w.at(w.size() - 3);
        const bool velar = oneOf(stem, "гкх");
        if (ends(w, "ий") && !velar)
            return inflect(w, 2, {"его", "ему", "им", "ем"}, c);
        const bool soft = velar || ends(w, "ий") || (ends(w, "ой") && velarOrHushing(stem));
        return inflect(w, 2, {"ого", "ому", soft ? "им" : "ым", "ом"}, c);
    }

    // Possessive surnames: -ов, -ев, -ин and their feminine forms.
    for (const char *e : {"ов", "ев", "ёв", "ин", "ын"}) {
        if (!female && ends(w, e))
            return inflect(w, 0, {"а", "у", "ым", "е"}, c);
        if (female && w.size() > 3 && w.endsWith(u(e) + u("а")))
            return inflect(w, 1, {"ой", "ой", "ой", "ой"}, c);
    }

    if (last == QChar(0x0430) || last == QChar(0x044F)) { // а, я
        // A vowel before a final -а marks a foreign surname that does not change (Моруа).
        if (last == QChar(0x0430) && isVowel(before))
            return w;
        return firstDeclension(w, c);
    }
    // A woman's surname ending in a consonant, -й or -ь does not change.
    if (female)
        return w;
    return secondDeclension(w, c);
}

QString firstNameWord(const QString &w, Gender g, NameCase c)
{
    if (w.size() < 2)
        return w;
    const bool female = g == Gender::Female;
    if (!female) {
        // Names that lose or change a vowel of their stem.
        if (w == u("лев"))
            return inflect(u("льв"), 0, {"а", "у", "ом", "е"}, c);
        if (w == u("павел"))
            return inflect(u("павл"), 0, {"а", "у", "ом", "е"}, c);
        if (w == u("пётр") || w == u("петр"))
            return inflect(u("петр"), 0, {"а", "у", "ом", "е"}, c);
    }
    if (w == u("илья"))
        return inflect(w, 1, {"и", "е", "ёй", "е"}, c);
    const QChar last = w.back();
    const QChar before = w.at(w.size() - 2);
    if (ends(w, "ие"))
        return inflect(w, 1, {"я", "ю", "ем", "и"}, c);
    if (last == QChar(0x0430) && isVowel(before))
        return w;
    if (last == QChar(0x0430) || last == QChar(0x044F))
        return firstDeclension(w, c);
    if (isVowel(last))
        return w; // Марио, Анри, Алсу
    if (female) {
        if (last == QChar(0x044C)) // ь: Любовь, Нинель
            return inflect(w, 1, {"и", "и", "ью", "и"}, c);
        return w; // Кармен, Лейсан
    }
    return secondDeclension(w, c);
}

QString patronymicWord(const QString &w, NameCase c)
{
    if (ends(w, "ич")) {
        // The few with the stress on the ending take -ом.
        static const QStringList stressed = u("ильич кузьмич фомич лукич").split(QLatin1Char(' '));
        return inflect(w, 0, {"а", "у", stressed.contains(w) ? "ом" : "ем", "е"}, c);
    }
    if (ends(w, "вна") || ends(w, "чна") || ends(w, "шна"))
        return inflect(w, 1, {"ы", "е", "ой", "е"}, c);
    return w;
}

// The declined lower-case form given the letter case of the original: all capitals stay
// capitals, otherwise each letter keeps the case it had at its place.
QString restoreCase(const QString &lower, const QString &original)
{
    int letters = 0;
    bool anyLower = false;
    for (const QChar ch : original) {
        if (ch.isLetter())
            ++letters;
        if (ch.isLower())
            anyLower = true;
    }
    if (letters > 1 && !anyLower)
        return lower.toUpper();
    QString r = lower;
    for (int i = 0; i < int(r.size()) && i < int(original.size()); ++i)
        if (original.at(i).isUpper())
            r[i] = r.at(i).toUpper();
    return r;
}

// Declines each word and each part of a hyphenated word on its own.
template<typename Rule>
QString eachPart(const QString &text, Rule rule)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words) {
        QStringList parts = word.split(QLatin1Char('-'));
        for (QString &part : parts) {
            const QString lower = part.toLower();
            if (!lower.isEmpty() && !isParticle(lower))
                part = restoreCase(rule(lower), part);
        }
        word = parts.join(QLatin1Char('-'));
    }
    return words.join(QLatin1Char(' '));
}

Gender nameHint(const QString &name)
{
    const QString w = name.trimmed().toLower().split(QLatin1Char('-')).first();
    if (w.isEmpty())
        return Gender::Unknown;
    static const QStringList male = u("никита илья кузьма фома лука савва данила гаврила иона мина фока "
                                      "захария иеремия муса иса хамза игорь лазарь эмиль камиль рамиль "
                                      "наиль раиль рафаэль марсель василь шамиль марио пабло анри жюль")
                                        .split(QLatin1Char(' '));
    static const QStringList female = u("любовь нинель адель ассоль айгуль гузель гюзель асель эсфирь рахиль "
                                        "руфь изабель жизель кармен элизабет ирэн мариам лейсан ляйсан "
                                        "гульнур гульшат алсу энже мэри")
                                          .split(QLatin1Char(' '));
    // Short forms that serve both.
    static const QStringList both = u("саша женя валя шура слава").split(QLatin1Char(' '));
    if (male.contains(w))
        return Gender::Male;
    if (female.contains(w))
        return Gender::Female;
    if (both.contains(w))
        return Gender::Unknown;
    const QChar last = w.back();
    if (last == QChar(0x0430) || last == QChar(0x044F))
        return Gender::Female;
    if (last == QChar(0x044C) || isVowel(last))
        return Gender::Unknown;
    return Gender::Male;
}

} // namespace

std::optional<NameCase> nameCaseFromQuestion(const QString &question)
{
    const QString q = question.simplified().toLower();
    if (q == u("кого"))
        return NameCase::Genitive;
    if (q == u("кому"))
        return NameCase::Dative;
    if (q == u("кем"))
        return NameCase::Instrumental;
    if (q == u("ком") || q == u("о ком"))
        return NameCase::Prepositional;
    return std::nullopt;
}

Gender personGender(const PersonName &person)
{
    const QStringList patronymic = person.patronymic.simplified().toLower().split(QLatin1Char(' '));
    const QString last = patronymic.last();
    if (last == u("кызы") || ends(last, "вна") || ends(last, "чна") || ends(last, "шна"))
        return Gender::Female;
    if (last == u("оглы") || ends(last, "ич"))
        return Gender::Male;
    const Gender byName = nameHint(person.name);
    if (byName != Gender::Unknown)
        return byName;
    return surnameHint(person.surname);
}

QString declineSurname(const QString &surname, Gender gender, NameCase nameCase)
{
    if (nameCase == NameCase::Nominative)
        return surname;
    if (gender == Gender::Unknown)
        gender = surnameHint(surname);
    return eachPart(surname, [&](const QString &w) { return surnameWord(w, gender, nameCase); });
}

QString declineFirstName(const QString &name, Gender gender, NameCase nameCase)
{
    if (nameCase == NameCase::Nominative)
        return name;
    if (gender == Gender::Unknown)
        gender = nameHint(name);
    return eachPart(name, [&](const QString &w) { return firstNameWord(w, gender, nameCase); });
}

QString declinePatronymic(const QString &patronymic, Gender, NameCase nameCase)
{
    if (nameCase == NameCase::Nominative)
        return patronymic;
    // "Рашид оглы", "Алиевич" with a foreign word before: the Turkic forms do not change.
    const QString lastWord = patronymic.simplified().toLower().split(QLatin1Char(' ')).last();
    if (lastWord == u("оглы") || lastWord == u("кызы"))
        return patronymic;
    return eachPart(patronymic, [&](const QString &w) { return patronymicWord(w, nameCase); });
}

PersonName declineName(const PersonName &person, NameCase nameCase)
{
    const Gender g = personGender(person);
    return {declineSurname(person.surname, g, nameCase), declineFirstName(person.name, g, nameCase),
            declinePatronymic(person.patronymic, g, nameCase)};
}

QString fullName(const PersonName &person)
{
    QStringList parts;
    for (const QString &p : {person.surname, person.name, person.patronymic})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    return parts.join(QLatin1Char(' '));
}

QString initialsAndSurname(const PersonName &person)
{
    QString result;
    for (const QString &p : {person.name.trimmed(), person.patronymic.trimmed()})
        if (!p.isEmpty())
            result += p.at(0).toUpper() + QStringLiteral(". ");
    return result + person.surname.trimmed();
}

} // namespace lumo
