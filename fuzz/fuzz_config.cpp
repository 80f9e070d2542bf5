// The configuration as the lists, the section chooser and the form query it. Parts:
// the configuration text, a code asked about.

#include "fuzzsupport.h"

#include "config/config.h"
#include "config/sectiontable.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = fuzz::parts(data, size, 2);
    const ConfigLines config = configLinesFromBytes(p[0]);
    const QByteArray asked = p[1];

    const Lines groups = GroupChoices(config);
    FUZZ_CHECK(!groups.isEmpty());

    SectionTables tables = parseSectionTables(config);
    const QList<SectionNode> roots = buildSectionTree(config, tables);
    // CoveredSections parses the whole configuration on every call: a few nodes of each
    // kind are enough to compare with the tree.
    for (int r = 0; r < roots.size() && r < 2; ++r) {
        const SectionNode &root = roots[r];
        FUZZ_CHECK(selectedSectionCode(tables, r + 1, 0) == root.code);
        const QList<QByteArray> covered = CoveredSections(config, root.code);
        FUZZ_CHECK(!covered.isEmpty() && covered.first() == root.code);
        for (int c = 0; c < root.children.size() && c < 2; ++c) {
            const QByteArray &code = root.children[c].code;
            FUZZ_CHECK(selectedSectionCode(tables, r + 1, c + 1) == code);
            FUZZ_CHECK(covered.contains(code));
            FUZZ_CHECK(CoveredSections(config, code).contains(code));
            (void)SectionHeading(config, code, true);
            (void)sectionDescription(tables.outer, code);
        }
        (void)SectionCaption(config, root.code);
    }
    (void)CoveredSections(config, asked);
    (void)SectionCaption(config, asked);
    (void)SectionHeading(config, asked, true);
    (void)isDirection(config, asked);
    (void)sectionDescription(tables.outer, asked);
    (void)symposiumPart(config, "standart_theme");
    return 0;
}
