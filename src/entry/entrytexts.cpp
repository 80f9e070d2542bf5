/*
 * Supplies the fixed Russian wording of the data-entry form: the table of its description pages,
 * the choice lists of the author dialog, and messages with a name or a number filled in. Nothing
 * here keeps state. The table is the single source for a page's tag, caption and hint, and
 * textPageCaption searches that same table. The institution lists are passed on from shared
 * constants, while the classes and courses are built on each call.
 */
#include "entry/entrytexts.h"
#include "store/institutions.h"

namespace lumo::entrytext {

// The tag is compared byte for byte in textPageCaption, so it must match the tag the text is
// stored under. Rows without a fourth value leave lockedUntilGroup false: just description, result
// and perspectives wait for a group.
const TextPage kTextPages[14] = {
    {"description", "1. Тема", "Тема (что собирается автор исследовать?); Основные идеи проекта ", true},
    {"science", "2. Тема в науке",
     "Что известно по данной теме в науке ? (достоверный и полный реферативный обзор по теме) Список использованной литературы."},
    {"problem", "3. Проблема", "Какая научно-исследовательская проблема есть по выбранной теме"},
    {"target", "4. Цель", "Цель исследования(зачем надо исследовать выбранную проблему)"},
    {"hyp", "5. Гипотеза", "Гипотеза исследования (вытекает из проблемы и цели, но если в гипотезе нет сомнения, то это не гипотеза)"},
    {"top", "6. Актуальность",
     "Актуальность исследования (своевременность постановки проблемы; теоретическая и практическая значимость исследования)"},
    {"obj", "7. Объект", "Объект исследования (зависит от цели исследования)"},
    {"met", "8. Метод", "Метод исследования (почему автор выбрал именно этот метод исследования)"},
    {"dis", "9. Исследования", "Какие собственные научные исследования содержит проект (графики, таблицы…)"},
    {"imp", "10. Значение",
     "Научное и практическое значения результатов работы (открытия, изобретения, публикации, возможность использования в "
     "научной работе или учебном процессе)"},
    {"inn", "11. Новизна",
     "Новизна работы (новые теоретические результаты; новый оригинальный эксперимент; новый теоретический или "
     "экспериментальный подход к решению известной проблемы; элементы новизны)"},
    {"con", "12. Выводы", "Выводы (должны быть согласованы с целью, гипотезой, проблемой)"},
    {"result", "13. Применение", "Применение результатов исследования", true},
    {"perspectives", "14. Перспективы", "Перспективы проекта", true},
};

QString textPageCaption(const QByteArray &tag)
{
    // The captions are Cyrillic and need fromUtf8. The result includes the page number: "target"
    // gives "4. Цель".
    for (const TextPage &p : kTextPages)
        if (tag == p.tag)
            return QString::fromUtf8(p.caption);
    return QString::fromLatin1(tag);
}

QStringList gradeChoices()
{
    QStringList items;
    // Classes 1 to 11 are followed by courses 1 to 6, 17 items in all: index 10 is "11 класс" and
    // index 11 is "1 курс".
    for (int i = 1; i <= 11; ++i)
        items << QStringLiteral("%1 класс").arg(i);
    for (int i = 1; i <= 6; ++i)
        items << QStringLiteral("%1 курс").arg(i);
    return items;
}

QStringList institutionTypes()
{
    return kInstitutionTypes;
}

QStringList institutionNames()
{
    return kInstitutionNames;
}

QString incompletePhone(const QString &field)
{
    return QStringLiteral("В поле \"%1\" номер введён не полностью. Введите все семь цифр номера или очистите поле.")
        .arg(field);
}

QString tooManySupervisors(int limit)
{
    return QStringLiteral("Возможно добавить не более %1 научных руководителей").arg(limit);
}

QString fileNameUnencodable(const QString &name, const QString &character)
{
    // Both values are filled in by one arg call, so a file name that itself contains "%2" is shown
    // unchanged.
    return QStringLiteral("Имя файла «%1» содержит знак «%2», которого нет в кодировке "
                          "Windows-1251. Переименуйте файл и добавьте его снова.")
        .arg(name, QString(character));
}

QString fileNameClash(const QString &name)
{
    return QStringLiteral("В списке уже есть файл с именем «%1». Файлы работы различаются "
                          "только по имени: переименуйте один из них и добавьте его снова.")
        .arg(name);
}

} // namespace lumo::entrytext
