#pragma once

#include "store/tagged.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace lumo {

// Positions of an author's fields in the record, in the order of the author dialog.
namespace ChildField {
enum Index : size_t {
    Surname, FirstName, Patronymic, BirthDate, Phone, Address, School, Grade,
    DocumentKind, DocumentSeries, DocumentNumber, IssuedBy, IssueDate,
    FatherSurname, FatherName, FatherPatronymic, FatherPhone,
    MotherSurname, MotherName, MotherPatronymic, MotherPhone,
    Mail, InstitutionType, InstitutionName, InstitutionNumber,
    Count
};
}
// Positions of a supervisor's fields.
namespace TeachField {
enum Index : size_t { Surname, FirstName, Patronymic, Position, HomePhone, WorkPhone, Count };
}

// One author: 25 strings in the order of the author dialog's fields.
using TDataChild = std::array<QByteArray, ChildField::Count>;
// One supervisor: 6 strings.
using TDataTeach = std::array<QByteArray, TeachField::Count>;

// Record conversions: index i takes line i while the list has it; the rest keep their value.
void linesToRecord(const Lines &lines, TDataChild &record);
void linesToRecord(const Lines &lines, TDataTeach &record);
Lines recordToLines(const TDataChild &record);
Lines recordToLines(const TDataTeach &record);

// Reads one work file in a single streaming pass: the level, the places of "w" and of
// "data" inside it, the data block (kept; the attachments below it are not), and on
// request the file's MD5 key and the attachment names. Every answer is the one the
// tagged primitives give on the file (FindTag "w" over the whole file, "data" inside
// it, a field inside "data"); a file laid out oddly may cost a second pass over the
// data block, never more. Throws IoError when the file cannot be opened or read.
class WorkReader
{
public:
    enum Part { DataBlock = 0, Key = 1, Attachments = 2 };
    explicit WorkReader(const QString &path, int parts = DataBlock);

    const QString &path() const { return m_path; }
    // Line 0 of "level" over the whole file is exactly "w".
    bool isWorkLevel() const { return m_workLevel; }
    // HasTag "w" over the whole file.
    bool hasW() const { return m_w.found(); }
    TagRange wRange() const { return m_w; }
    TagRange dataRange() const { return m_data; }

    // Lines of a tag inside the data block; none when there is no data block or tag.
    std::optional<Lines> lines(const QByteArray &tag) const;
    // Line 0 of a tag inside the data block; empty when missing.
    QByteArray field(const QByteArray &tag) const;
    // Line 0, or none when the tag is missing.
    std::optional<QByteArray> value(const QByteArray &tag) const;
    bool has(const QByteArray &tag) const;
    // a1, a2, ... while the next number is there.
    QList<TDataChild> authors() const;
    QList<TDataTeach> supervisors() const;
    // Lines 0, 1 and 2 of a1 joined by single blanks (missing lines read as empty).
    QByteArray firstAuthorName() const;

    // With Key: the ContentKey of the file as it was read.
    const QByteArray &contentKey() const { return m_key; }
    // With Attachments: f1, f2, ... inside "files" inside "w" up to the first missing
    // number, each with line 0 of its "name" (none when the tag is missing).
    struct StoredAttachment
    {
        TagRange range;
        std::optional<QByteArray> name;
    };
    const QList<StoredAttachment> &attachments() const { return m_attachments; }

private:
    TagRange inBlock(const QByteArray &tag) const;

    QString m_path;
    bool m_workLevel = false;
    TagRange m_w;
    TagRange m_data;
    Lines m_block;
    QHash<QByteArray, TagRange> m_index; // lower-case name -> range in m_block
    QByteArray m_key;
    QList<StoredAttachment> m_attachments;
};

// The level test: line 0 of "level" over the whole file is exactly "w". False for a
// missing file or one that is no regular file.
bool isWorkLevelFile(const QString &path);

// The 14 descriptive text tags in file order.
const QList<QByteArray> &workTextTags();

} // namespace lumo
