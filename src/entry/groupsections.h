#pragma once

#include "config/sectiontable.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace lumo {

// The section tree an age group may enter: the chooser's tree, with only the
// symposiums listed in the group's "sections" taken into the tables.
class GroupSections
{
public:
    GroupSections() = default;
    GroupSections(const ConfigLines &config, int group);

    int group() const { return m_group; }
    const QList<SectionNode> &tree() const { return m_tree; }
    const SectionTables &tables() const { return m_tables; }

    // Digits only and a symposium of the tree, or a section the tree lists under its
    // symposium. Blanks around the code are ignored.
    bool isValid(const QByteArray &code) const;
    // The code behind a node (positions from 1; childPos 0 for the root itself).
    QByteArray codeAt(int rootPos, int childPos) const { return selectedSectionCode(m_tables, rootPos, childPos); }
    std::optional<Lines> description(const QByteArray &code) const { return sectionDescription(m_tables.outer, code); }

private:
    int m_group = 0;
    SectionTables m_tables;
    QList<SectionNode> m_tree;
};

// The group's lines inside "groups"; none when the configuration has no such group.
std::optional<Lines> groupLines(const ConfigLines &config, int group);

// What the section field shows for a code: the caption alone for a "direction" code,
// else "(code) caption".
QByteArray sectionFieldText(const ConfigLines &config, const QByteArray &code);

} // namespace lumo
