#pragma once

#include "store/tagged.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace lumo {

inline const QString kTemplatesFileName = QStringLiteral("templates.ldx");

// The saved export templates: an index of (name, id) pairs in "templates" and one
// section per id holding its text. Keeps the names and ids of the templates whose
// section exists, in index order; every change rewrites the whole file. Texts are
// cp1251 with CR LF line breaks.
class TemplatesFile
{
public:
    // The file name is used as given (the bare name: the working directory).
    explicit TemplatesFile(QString path = kTemplatesFileName);

    const QString &path() const { return m_path; }
    const QList<QByteArray> &names() const { return m_names; }
    const QList<QByteArray> &ids() const { return m_ids; }
    int count() const { return int(m_ids.size()); }

    // Rereads the index from the file; none there is no template. Throws IoError.
    void load();
    // Whether the file exists and holds its index: add() then keeps what is there,
    // otherwise it starts the file over.
    bool hasIndex() const;
    // The section of template i as stored (lines joined with CR LF, trimmed); none when
    // the file no longer holds it.
    std::optional<QByteArray> text(int index) const;

    // Each of these writes the whole file first and changes the lists only when that
    // worked. Throws IoError.
    // Returns the index of the new template.
    int add(const QByteArray &name, const QByteArray &editorText);
    void remove(int index);
    void save(int index, const QByteArray &editorText);

    // A line that the file itself uses to mark its index or a section ("[templates]",
    // "[/t3]", ...): a name or a text line like that would break the file apart.
    static bool isReservedLine(const QByteArray &line);

private:
    std::optional<Lines> readAll() const;
    static void appendSection(Lines &out, const QByteArray &id, const QByteArray &text);
    void write(const Lines &lines) const;

    QString m_path;
    QList<QByteArray> m_names;
    QList<QByteArray> m_ids;
};

} // namespace lumo
