#pragma once

#include "store/tagged.h"

#include <QString>

class QWidget;

namespace lumo {

// The record dialogs find their fields by a "Tag" property holding the record index,
// and name them in messages by a "Title" property.
void setFieldTag(QWidget *field, int index, const QString &title);

// The text a tagged field shows as stored: a phone field's empty mask gives nothing.
QString fieldText(const QWidget *field);
void setFieldText(QWidget *field, const QString &text);

// Every field under root whose Tag is below count takes its line (missing lines: empty).
void fillTaggedFields(QWidget *root, const Lines &lines);

// The lines of the fields under root, index by Tag; false with the field when one
// holds a character code page 1251 cannot hold.
struct TaggedRead
{
    Lines lines;
    QWidget *badField = nullptr;
    QString badCharacter;
    QString badLine; // when the field reads as a tag line of the file, its text
    // The message for badField, naming its title.
    QString message() const;
};
TaggedRead readTaggedFields(const QWidget *root, int count);

QWidget *taggedField(const QWidget *root, int index);

} // namespace lumo
