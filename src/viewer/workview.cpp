/*
 * Reads a work file into a WorkView and turns its records into display text. readWorkView takes
 * the stored fields through a WorkReader and decodes them to Unicode, while authors and
 * supervisors stay as raw records; personName, describeAuthor and supervisorPosition decode those
 * later, when a person is shown. descriptionPages ties the parts together: its tags name the
 * blocks to read from the file and serve as keys in WorkView::texts.
 */
#include "viewer/workview.h"

#include "store/cp1251.h"

#include <QFileInfo>

namespace lumo {

namespace {

QString text(const QByteArray &bytes)
{
    return cp1251::toUnicode(bytes);
}

// Three names and a phone, the comma only between the two; "<нет>" when nothing of it is filled.
QString parent(const TDataChild &a, int first)
{
    // first is the index of a block of four neighbouring fields, three names and then the phone,
    // so the record must keep them in that order. Three empty names still give two spaces, which
    // trimmed() removes so that the test below works.
    const QString name = text(a[first] + ' ' + a[first + 1] + ' ' + a[first + 2]).trimmed();
    const QString phone = text(a[first + 3]).trimmed();
    if (name.isEmpty() && phone.isEmpty())
        return kNoParent;
    // One of the two is empty here, so joining them gives just the filled one without a comma.
    if (name.isEmpty() || phone.isEmpty())
        return name + phone;
    return name + QStringLiteral(", ") + phone;
}

} // namespace

const QList<DescriptionPage> &descriptionPages()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The order here is the order of the tabs; changing a tag changes which block of the file is
    // read.
    static const QList<DescriptionPage> pages = {
        {"description", QStringLiteral("Тема"), QStringLiteral("Тема (что собирается автор исследовать?); Основные идеи проекта ")},
        {"science", QStringLiteral("Тема в науке"),
         QStringLiteral("Что известно по данной теме в науке ? (достоверный и полный реферативный обзор по теме) "
                        "Список использованной литературы.")},
        {"problem", QStringLiteral("Проблема"), QStringLiteral("Какая научно-исследовательская проблема есть по выбранной теме")},
        {"target", QStringLiteral("Цель"), QStringLiteral("Цель исследования(зачем надо исследовать выбранную проблему)")},
        {"hyp", QStringLiteral("Гипотеза"),
         QStringLiteral("Гипотеза исследования (вытекает из проблемы и цели, но если в гипотезе нет сомнения, то это не гипотеза)")},
        {"top", QStringLiteral("Актуальность"),
         QStringLiteral("Актуальность исследования (своевременность постановки проблемы; теоретическая и практическая "
                        "значимость исследования)")},
        {"obj", QStringLiteral("Объект"), QStringLiteral("Объект исследования (зависит от цели исследования)")},
        {"met", QStringLiteral("Метод"), QStringLiteral("Метод исследования (почему автор выбрал именно этот метод исследования)")},
        {"dis", QStringLiteral("Исследования"),
         QStringLiteral("Какие собственные научные исследования содержит проект (графики, таблицы…)")},
        {"imp", QStringLiteral("Значение"),
         QStringLiteral("Научное и практическое значения результатов работы (открытия, изобретения, публикации, возможность "
                        "использования в научной работе или учебном процессе)")},
        {"inn", QStringLiteral("Новизна"),
         QStringLiteral("Новизна работы (новые теоретические результаты; новый оригинальный эксперимент; новый теоретический "
                        "или экспериментальный подход к решению известной проблемы; элементы новизны)")},
        {"con", QStringLiteral("Выводы"), QStringLiteral("Выводы (должны быть согласованы с целью, гипотезой, проблемой)")},
        {"result", QStringLiteral("Применение"), QStringLiteral("Применение результатов исследования")},
        {"perspectives", QStringLiteral("Перспективы"), QStringLiteral("Перспективы проекта")},
    };
    return pages;
}

std::optional<WorkView> readWorkView(const QString &path, const ConfigLines &config)
{
    // A path that is no file and a file of another level give the same empty result, so the caller
    // cannot tell them apart.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const WorkReader reader(path);
    if (!reader.isWorkLevel())
        return std::nullopt;
    WorkView view;
    const QByteArray code = reader.field("section");
    view.group = text(reader.field("group"));
    // Code and caption are joined as bytes and decoded together; code "5" with caption "X" gives
    // "(5) X".
    view.section = text("(" + code + ") " + SectionCaption(config, code));
    view.theme = text(reader.field("theme"));
    // A tag missing from the file counts as having no lines, so texts gets an entry for each page.
    for (const DescriptionPage &page : descriptionPages())
        view.texts.insert(page.tag, cp1251::toUnicodeText(reader.lines(page.tag).value_or(Lines())));
    view.authors = reader.authors();
    view.supervisors = reader.supervisors();
    return view;
}

QString personName(const TDataChild &a)
{
    return text(a[ChildField::Surname] + ' ' + a[ChildField::FirstName] + ' ' + a[ChildField::Patronymic]);
}

QString personName(const TDataTeach &t)
{
    return text(t[TeachField::Surname] + ' ' + t[TeachField::FirstName] + ' ' + t[TeachField::Patronymic]);
}

// Works on any record without touching the file again, so it can run at each change of the
// selected author.
AuthorDetails describeAuthor(const TDataChild &a)
{
    AuthorDetails d;
    d.phone = text(a[ChildField::Phone]);
    const QByteArray &school = a[ChildField::School];
    const QByteArray &grade = a[ChildField::Grade];
    // A record cut short leaves both parts empty; a lone comma would only puzzle.
    d.institution = school.isEmpty() && grade.isEmpty() ? QString() : text(school + ", " + grade);
    d.mail = text(a[ChildField::Mail]);
    // Passes the index where the father's block of four fields begins; the next line does the same
    // for the mother.
    d.father = parent(a, ChildField::FatherSurname);
    d.mother = parent(a, ChildField::MotherSurname);
    return d;
}

QString supervisorPosition(const TDataTeach &t)
{
    return text(t[TeachField::Position]);
}

} // namespace lumo
