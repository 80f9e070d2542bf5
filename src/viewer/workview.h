#pragma once

#include "config/config.h"
#include "store/workfile.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace lumo {

// One page of the description: the tag it shows, its tab caption and the hint above it.
struct DescriptionPage
{
    QByteArray tag;
    QString caption;
    QString hint;
};
// The fourteen pages in the order of the data-entry program's tabs.
const QList<DescriptionPage> &descriptionPages();

// What the participant fields show for one author.
struct AuthorDetails
{
    QString phone;
    QString institution;
    QString mail;
    QString father;
    QString mother;
};

inline const QString kNoParent = QStringLiteral("<нет>");

// One work as the work window shows it. Missing record lines read as empty fields.
struct WorkView
{
    QString group;
    QString section; // "(code) caption"
    QString theme;
    QMap<QByteArray, QString> texts; // by tag, lines joined by line breaks
    QList<TDataChild> authors;
    QList<TDataTeach> supervisors;
};

// None when line 0 of "level" is not exactly "w". Throws IoError.
std::optional<WorkView> readWorkView(const QString &path, const ConfigLines &config);

// Lines 0, 1 and 2 of a record joined by single blanks.
QString personName(const TDataChild &author);
QString personName(const TDataTeach &supervisor);
AuthorDetails describeAuthor(const TDataChild &author);
QString supervisorPosition(const TDataTeach &supervisor);

} // namespace lumo
