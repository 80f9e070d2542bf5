#pragma once

#include "entry/groupsections.h"
#include "store/workwriter.h"

#include <QString>

namespace lumo {

// What the data-entry window holds besides its widgets, and the rules that tie the age
// group, the section, the theme and the supervisors together.
class WorkForm
{
public:
    static inline const QString kNoSectionText = QStringLiteral("Нажмите ссылку изменить...");
    static constexpr int kMaxAuthors = 1;
    static constexpr int kMaxSupervisors = 10;

    explicit WorkForm(ConfigLines config = {});

    const ConfigLines &config() const { return m_config; }
    int group() const { return m_group; }
    const GroupSections &sections() const { return m_sections; }
    const QByteArray &section() const { return m_section; }
    // The section field's text (code page 1251).
    QByteArray sectionText() const;
    bool themeLocked() const { return m_themeLocked; }
    bool supervisorsEnabled() const { return m_supervisorsEnabled; }

    // Takes the group; a group the configuration holds rebuilds the section tree and
    // checks the current section against it, which may change the theme text.
    void chooseGroup(int group, QString &theme);
    // Sets the section when the group's tree offers it, else clears it; a fixed theme
    // of the section fills and locks the theme, another section frees it.
    void setSection(const QByteArray &code, QString &theme);

    QList<TDataChild> authors;
    QList<TDataTeach> supervisors;
    QList<AttachmentRow> files;

    // Adds a file on disk unless it is missing or the list holds it already (folder and
    // name compared after trimming, letter case counting), or another row has its name
    // (see nameClashes). True when a row was added.
    bool addFile(const QString &path);
    // A file on disk, not yet in the list, whose name another row already has: a work
    // file tells its documents apart by name alone (trimmed, Latin letters in either
    // case), so the second of two such documents would be saved later as a copy of the
    // first.
    bool nameClashes(const QString &path) const;
    // A document stored in a work file.
    void addStoredFile(const QString &name, const QString &workPath);

    // Empties the section, the records and the files; the group stays.
    void clear();

    // The record the writer gets: supervisors only when the section has them, a fixed
    // theme in place of the typed one.
    WorkRecord record(const QByteArray &theme, const QMap<QByteArray, Lines> &texts) const;

private:
    ConfigLines m_config;
    int m_group = 0;
    GroupSections m_sections;
    QByteArray m_section;
    bool m_themeLocked = false;
    bool m_supervisorsEnabled = true;
};

} // namespace lumo
