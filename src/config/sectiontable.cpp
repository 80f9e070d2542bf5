/*
 * Turns the symposium and section lists of the configuration into numbered tables, and those into
 * a tree of choices and the codes behind it. parse sorts "[code]caption" lines into rows by the
 * number that opens the code. buildSectionTree then makes the nodes and changes the section slots
 * on its way. A tree position is turned back into a symposium number by counting filled captions,
 * which matches the order the roots are built in.
 */
#include "config/sectiontable.h"

#include "store/cp1251.h"

namespace lumo {
namespace {

QByteArray cpText(const QString &text)
{
    return cp1251::fromUnicode(text).value_or(QByteArray());
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

SectionTable::SectionTable() : m_rows(kRows) {}

// An index outside the table reads as empty text, so callers need no range check.
QByteArray SectionTable::slot(int row, int slot) const
{
    if (row < 0 || row >= kRows || slot < 0 || slot >= kSlots)
        return {};
    return m_rows[size_t(row)][size_t(slot)];
}

void SectionTable::setSlot(int row, int slot, const QByteArray &text)
{
    if (row < 0 || row >= kRows || slot < 0 || slot >= kSlots)
        return;
    m_rows[size_t(row)][size_t(slot)] = text;
}

// Slot 0 holds the number of section lines as text; empty means none.
int SectionTable::count(int row) const
{
    const QByteArray c = slot(row, 0);
    return c.isEmpty() ? 0 : c.toInt();
}

void SectionTable::parse(const Lines &lines)
{
    for (const QByteArray &raw : lines) {
        const QByteArray line = cp1251::trimControl(raw);
        if (!line.startsWith('['))
            continue;
        const int close = int(line.indexOf(']'));
        if (close < 0)
            continue;
        // end stops after the digits that open the code: "[12a]x" gives end 3 and digits "12",
        // hence row 12.
        int end = 1;
        while (end < line.size() && isDigit(line[end]))
            ++end;
        const QByteArray digits = line.mid(1, end - 1);
        // Outside the table: no number, 0, or above 100 (a long digit run fails toInt).
        bool ok = false;
        const int n = digits.toInt(&ok);
        if (digits.isEmpty() || !ok || n < 1 || n >= kRows)
            continue;
        const QByteArray content = line.mid(1, close - 1);
        auto &row = m_rows[size_t(n)];
        // A bare number, as in "[3]x", is a symposium's own line: its text goes to slot 1 and the
        // count is cleared. With more after the digits, as in "[3a]x", it is a section line.
        if (content == digits) {
            row[0].clear();
            row[1] = line.mid(close + 1);
            continue;
        }
        // Sections take slots 1, 2, ... in line order, kept whole for sectionLineCode to take
        // apart; one that would need slot kSlots is dropped.
        const int k = count(n) + 1;
        if (k >= kSlots)
            continue;
        row[0] = QByteArray::number(k);
        row[size_t(k)] = line;
    }
}

QByteArray sectionLineCode(const QByteArray &line)
{
    const int open = int(line.indexOf('['));
    const int close = int(line.indexOf(']'));
    // A missing ']' gives -1, which is below any valid open, so this test covers it as well.
    if (open < 0 || close < open)
        return {};
    return line.mid(open + 1, close - open - 1);
}

QByteArray sectionLineCaption(const QByteArray &line)
{
    const int close = int(line.indexOf(']'));
    return close < 0 ? QByteArray() : line.mid(close + 1);
}

SectionTables parseSectionTables(const ConfigLines &config)
{
    SectionTables t;
    // The symposium list shares its container's tag name, so the inner read has to run on the
    // container's lines.
    t.outer = ReadTag(config, "symposyoms").value_or(Lines());
    if (const std::optional<Lines> inner = ReadTag(t.outer, "symposyoms"))
        t.symposiums.parse(*inner);
    if (const std::optional<Lines> sections = ReadTag(t.outer, "sections"))
        t.sections.parse(*sections);
    return t;
}

// k counts from 1: with captions in rows 2 and 5, k = 2 gives 5. kRows means there is no such
// entry.
int getNumbOfInd(const SectionTable &symposiums, int k)
{
    int met = 0;
    for (int n = 0; n < SectionTable::kRows; ++n)
        if (!symposiums.caption(n).isEmpty() && ++met == k)
            return n;
    return SectionTable::kRows;
}

QList<SectionNode> buildSectionTree(const ConfigLines &config, SectionTables &tables)
{
    static const QByteArray symposium = cpText(QStringLiteral("Симпозиум "));
    static const QByteArray section = cpText(QStringLiteral(" Секция "));
    const DirectionCodes directions(config);
    QList<SectionNode> roots;
    for (int n = 1; n < SectionTable::kRows; ++n) {
        const QByteArray caption = tables.symposiums.caption(n);
        if (caption.isEmpty())
            continue;
        const QByteArray number = QByteArray::number(n);
        SectionNode root;
        root.code = number;
        root.text = directions.contains(number) ? caption : symposium + number + " /" + caption + "/";
        const int count = tables.sections.count(n);
        for (int k = 1; k <= count && k < SectionTable::kSlots; ++k) {
            const QByteArray line = tables.sections.slot(n, k);
            const QByteArray code = sectionLineCode(line);
            const QByteArray childCaption = sectionLineCaption(line);
            // From here the slot holds the bare code, with no brackets left for sectionLineCode to
            // find, so the tables passed in must be freshly parsed.
            tables.sections.setSlot(n, k, code);
            SectionNode child;
            child.code = code;
            child.text = directions.contains(code) ? ' ' + childCaption
                                                   : section + code + " \"" + childCaption + '"';
            root.children.append(child);
        }
        roots.append(root);
    }
    return roots;
}

QByteArray selectedSectionCode(const SectionTables &tables, int rootPos, int childPos)
{
    if (rootPos < 1)
        return {};
    const int n = getNumbOfInd(tables.symposiums, rootPos);
    if (n >= SectionTable::kRows)
        return {};
    // No child chosen means the symposium itself, whose code is its number.
    if (childPos < 1)
        return QByteArray::number(n);
    if (childPos > tables.sections.count(n))
        return {};
    // Before the tree is built the slot still holds the whole line.
    const QByteArray s = tables.sections.slot(n, childPos);
    return s.startsWith('[') ? sectionLineCode(s) : s;
}

std::optional<Lines> sectionDescription(const Lines &outer, const QByteArray &code)
{
    if (code.isEmpty())
        return std::nullopt;
    // Only the descriptions block is searched, so a tag of the same name elsewhere in outer is not
    // taken.
    const TagRange descriptions = FindTag(outer, kWholeText, "descriptions");
    if (!descriptions.found())
        return std::nullopt;
    return ReadTag(outer, code, descriptions);
}

QList<QByteArray> CoveredSections(const ConfigLines &config, const QByteArray &code)
{
    // Parsed anew, so the slots hold whole lines whatever a caller did to its own tables.
    const SectionTables t = parseSectionTables(config);
    QList<QByteArray> covered;
    for (int n = 1; n < SectionTable::kRows; ++n) {
        if (t.symposiums.caption(n).isEmpty())
            continue;
        const QByteArray number = QByteArray::number(n);
        // Symposium "3" covers itself and its sections, giving "3", "3a", "3b"; section "3a"
        // covers only itself. The comparison is exact, letter case included, and an unknown code
        // gives an empty list.
        const bool chosen = number == code;
        if (chosen)
            covered.append(number);
        const int count = t.sections.count(n);
        for (int k = 1; k <= count && k < SectionTable::kSlots; ++k) {
            const QByteArray sectionCode = sectionLineCode(t.sections.slot(n, k));
            if (chosen || sectionCode == code)
                covered.append(sectionCode);
        }
    }
    return covered;
}

} // namespace lumo
