/*
 * Carries text between the lines of a record and the input widgets of a dialog, finding the
 * widgets by dynamic properties. setFieldTag has to run first, since filling, reading and look-up
 * pass over untagged widgets. fieldText and setFieldText level out the differences between phone,
 * line and combo box fields. readTaggedFields also encodes to code page 1251 and names the first
 * field whose text cannot be stored.
 */
#include "entry/recordfields.h"

#include "store/qtcompat.h"
#include "widgets/phoneedit.h"
#include "store/cp1251.h"
#include "store/tagline.h"
#include "entry/entryrules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace lumo {

void setFieldTag(QWidget *field, int index, const QString &title)
{
    field->setProperty("Tag", index);
    field->setProperty("Title", title);
}

QString fieldText(const QWidget *field)
{
    // Asked first, so a phone field gives its stored text and never reaches the plain edit branch.
    if (auto *phone = qobject_cast<const PhoneEdit *>(field))
        return phone->storedText();
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    return QString();
}

void setFieldText(QWidget *field, const QString &text)
{
    if (auto *phone = qobject_cast<PhoneEdit *>(field)) {
        phone->setStoredText(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setText(text);
        // setText leaves the cursor at the end; moving it to 0 shows a long text from its
        // beginning.
        edit->setCursorPosition(0);
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            int i = combo->findText(text);
            // A stored value the list does not offer is kept, not lost.
            if (i < 0 && !text.isEmpty()) {
                combo->addItem(text);
                i = combo->count() - 1;
            }
            // An empty text the list does not hold leaves i at -1, which clears the selection.
            combo->setCurrentIndex(i);
        }
    }
}

static QList<QWidget *> tagged(const QWidget *root)
{
    QList<QWidget *> out;
    // findChildren goes through the whole subtree, so fields inside tab pages, group boxes and
    // hidden holders are found as well.
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->property("Tag").isValid())
            out.append(w);
    return out;
}

QWidget *taggedField(const QWidget *root, int index)
{
    for (QWidget *w : tagged(root))
        if (w->property("Tag").toInt() == index)
            return w;
    return nullptr;
}

void fillTaggedFields(QWidget *root, const Lines &lines)
{
    for (QWidget *w : tagged(root)) {
        const int i = w->property("Tag").toInt();
        setFieldText(w, i < lines.size() ? cp1251::toUnicode(lines[i]) : QString());
    }
}

TaggedRead readTaggedFields(const QWidget *root, int count)
{
    TaggedRead read;
    // Sized up front, so an index without a field yields an empty line and the others keep their
    // places.
    read.lines = listOfSize<QByteArray>(count);
    for (QWidget *w : tagged(root)) {
        const int i = w->property("Tag").toInt();
        if (i < 0 || i >= count)
            continue;
        const QString text = fieldText(w);
        const std::optional<QByteArray> bytes = cp1251::fromUnicode(text);
        if (!bytes) {
            // The first bad field wins, so one message and one focus target result. Callers must
            // look at badField before they use the lines.
            if (!read.badField) {
                read.badField = w;
                read.badCharacter = cp1251::firstUnencodable(text);
            }
            continue;
        }
        if (readsAsTagLine(*bytes) && !read.badField) {
            read.badField = w;
            read.badLine = text;
            continue;
        }
        read.lines[i] = *bytes;
    }
    return read;
}

QString TaggedRead::message() const
{
    if (!badField)
        return QString();
    const QString title = badField->property("Title").toString();
    // An empty badLine means the field was refused for a character, not for a tag line.
    return badLine.isEmpty() ? unencodableMessage(title, badCharacter) : tagLineMessage(title, badLine);
}

} // namespace lumo
