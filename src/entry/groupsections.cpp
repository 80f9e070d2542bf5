/*
 * Cuts the configuration's section tree down to what one age group may enter. The constructor
 * parses the full tables, blanks the symposiums the group does not list and builds the tree from
 * the rest, so isValid and codeAt both answer from the reduced set.
 */
#include "entry/groupsections.h"

#include "store/cp1251.h"

namespace lumo {

std::optional<Lines> groupLines(const ConfigLines &config, int group)
{
    if (group < 1)
        return std::nullopt;
    return ReadTag(ReadTag(config, "groups"), "group" + QByteArray::number(group));
}

GroupSections::GroupSections(const ConfigLines &config, int group) : m_group(group)
{
    m_tables = parseSectionTables(config);
    QList<int> open;
    // Without the group or its "sections" entry the list stays empty, and every symposium row is
    // blanked below.
    if (const std::optional<Lines> lines = groupLines(config, group))
        if (const std::optional<Lines> sections = ReadTag(*lines, "sections"))
            for (const QByteArray &line : *sections) {
                bool ok = false;
                const int n = cp1251::trimControl(line).toInt(&ok);
                if (ok)
                    open.append(n);
            }
    // Must come before buildSectionTree, which reads these tables. Rows are blanked in place, so
    // the others keep their numbers.
    for (int n = 0; n < SectionTable::kRows; ++n)
        if (!open.contains(n))
            m_tables.symposiums.setSlot(n, 1, QByteArray());
    m_tree = buildSectionTree(config, m_tables);
}

bool GroupSections::isValid(const QByteArray &raw) const
{
    const QByteArray code = cp1251::trimBlanks(raw);
    if (code.isEmpty())
        return false;
    for (const SectionNode &root : m_tree) {
        if (root.code == code)
            return true;
        for (const SectionNode &child : root.children)
            if (child.code == code)
                return true;
    }
    return false;
}

QByteArray sectionFieldText(const ConfigLines &config, const QByteArray &code)
{
    const QByteArray caption = SectionCaption(config, code);
    return isDirection(config, code) ? caption : "(" + code + ") " + caption;
}

} // namespace lumo
