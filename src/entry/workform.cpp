/*
 * Ties the section, theme and supervisors of a work to the chosen age group. chooseGroup rebuilds
 * the section tree and passes the current section back through setSection, which may rewrite the
 * caller's theme text and updates the theme lock and the supervisors flag. Documents are kept as
 * rows of name and source, and record gathers everything for the writer, with the section rules
 * applied last.
 */
#include "entry/workform.h"

#include "entry/entryrules.h"
#include "store/cp1251.h"

#include <QDir>
#include <QFileInfo>

namespace lumo {

WorkForm::WorkForm(ConfigLines config) : m_config(std::move(config)) {}

QByteArray WorkForm::sectionText() const
{
    if (m_section.isEmpty())
        return cp1251::fromUnicode(kNoSectionText).value_or(QByteArray());
    return sectionFieldText(m_config, cp1251::trimBlanks(m_section));
}

void WorkForm::chooseGroup(int group, QString &theme)
{
    m_group = group;
    // For a group the configuration lacks, the number is still stored, but the previous tree and
    // section stay.
    if (groupLines(m_config, group)) {
        m_sections = GroupSections(m_config, group);
        setSection(m_section, theme);
    }
}

void WorkForm::setSection(const QByteArray &code, QString &theme)
{
    if (!m_sections.isValid(code)) {
        // Must run before m_section is cleared, since the old code gives the fixed theme to
        // compare with. A theme that differs from it is kept.
        if (!m_section.isEmpty()) {
            const std::optional<QByteArray> fixed = standardTheme(m_config, cp1251::trimBlanks(m_section));
            if (fixed && cp1251::toUnicode(*fixed) == theme)
                theme.clear();
        }
        m_section.clear();
        // Without a section nothing fixes the theme any more.
        m_themeLocked = false;
        return;
    }
    m_section = code;
    const QByteArray trimmed = cp1251::trimBlanks(code);
    if (const std::optional<QByteArray> fixed = standardTheme(m_config, trimmed)) {
        theme = cp1251::toUnicode(*fixed);
        m_themeLocked = true;
    } else {
        // Leaving a fixed theme drops its text; between two sections without one, the typed theme
        // stays.
        if (m_themeLocked)
            theme.clear();
        m_themeLocked = false;
    }
    m_supervisorsEnabled = !isNoTeacherSection(m_config, trimmed);
}

namespace {

// How a work file compares document names when it looks one up.
QByteArray documentKey(const QString &name)
{
    // The UTF-8 fallback keeps names outside code page 1251 from all sharing an empty key and
    // clashing with each other.
    return cp1251::asciiLower(cp1251::trimControl(cp1251::fromUnicode(name).value_or(name.toUtf8())));
}

bool holdsRow(const QList<AttachmentRow> &files, const QString &name, const QString &folder)
{
    for (const AttachmentRow &row : files)
        if (row.name.trimmed() == name.trimmed() && row.source.trimmed() == folder.trimmed())
            return true;
    return false;
}

} // namespace

bool WorkForm::nameClashes(const QString &path) const
{
    const QFileInfo info(path);
    // The very same file is a duplicate, not a clash: with /a/x.doc listed, that path gives false,
    // while an existing /b/X.DOC gives true.
    if (!info.isFile() || holdsRow(files, info.fileName(), info.absolutePath()))
        return false;
    const QByteArray key = documentKey(info.fileName());
    for (const AttachmentRow &row : files)
        if (documentKey(row.name) == key)
            return true;
    return false;
}

bool WorkForm::addFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || nameClashes(path))
        return false;
    const QString name = info.fileName();
    const QString folder = info.absolutePath();
    // Needed besides nameClashes, which answers false for a file already listed.
    if (holdsRow(files, name, folder))
        return false;
    files.append({name, folder});
    return true;
}

void WorkForm::addStoredFile(const QString &name, const QString &workPath)
{
    files.append({name, storedSource(workPath)});
}

void WorkForm::clear()
{
    m_section.clear();
    m_themeLocked = false;
    m_supervisorsEnabled = true;
    authors.clear();
    supervisors.clear();
    files.clear();
}

WorkRecord WorkForm::record(const QByteArray &theme, const QMap<QByteArray, Lines> &texts) const
{
    WorkRecord r;
    r.group = m_group;
    r.section = m_section;
    r.theme = theme;
    r.texts = texts;
    r.authors = authors;
    // Otherwise the record's supervisors stay empty, while the form keeps its own list.
    if (m_supervisorsEnabled)
        r.supervisors = supervisors;
    r.attachments = files;
    applySectionRules(r, m_config);
    return r;
}

} // namespace lumo
