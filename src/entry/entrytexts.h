#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// The data-entry program's own texts that its browser form (src/form) shows as well:
// kept here once so that the two say the same.
namespace lumo::entrytext {

// One page of the form's description: the text tag its memo fills, the page's button and
// the hint above the memo.
struct TextPage
{
    const char *tag;
    const char *caption;
    const char *hint;
    bool lockedUntilGroup = false; // the memo waits for an age group, as the registration does
};

// The fourteen texts in the order of their pages.
extern const TextPage kTextPages[14];
// The page's caption, which messages name the text by; the tag itself when no page has it.
QString textPageCaption(const QByteArray &tag);

inline const QString kOneAuthorOnly = QStringLiteral("Возможно добавить лишь одного автора");
inline const QString kNoAuthor = QStringLiteral("Не выбран автор");
inline const QString kNoSupervisor = QStringLiteral("Не выбран руководитель");
inline const QString kNoFile = QStringLiteral("Вы не выбрали файл");
inline const QString kNoSection = QStringLiteral("Вы не выбрали секцию или симпозиум");
inline const QString kBadFormat = QStringLiteral("Неверный формат файла");
inline const QString kSaved = QStringLiteral("Успешно сохранено");
// After a save into the file the coordinator's program named: it files the work once the window closes.
inline const QString kSavedForHandOver =
    QStringLiteral("Успешно сохранено.\n\nРабота будет передана в базу данных, когда вы закроете это окно.");
// Followed by the names, one a line.
inline const QString kNotStored = QStringLiteral("Эти файлы не сохранены в работе, потому что их больше нет или они пусты:\n");

// The author dialog's lists: class or course, institution type and name.
QStringList gradeChoices();
QStringList institutionTypes();
QStringList institutionNames();

// A phone field whose seven required digits are not all there.
QString incompletePhone(const QString &field);
QString tooManySupervisors(int limit);
QString fileNameUnencodable(const QString &name, const QString &character);
QString fileNameClash(const QString &name);

} // namespace lumo::entrytext
