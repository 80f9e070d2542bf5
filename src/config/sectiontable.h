#pragma once

#include "config/config.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <optional>
#include <vector>

namespace lumo {

// One of the two tables the symposium and section lists are parsed into: rows by
// symposium number 0..100, slots 0..100. Symposium table: slot 1 holds the caption.
// Section table: slot 0 the number of sections as decimal text, slots 1.. the lines.
class SectionTable
{
public:
    static constexpr int kRows = 101;
    static constexpr int kSlots = 101;

    SectionTable();

    // Adds the lines of one list. Lines that do not begin with "[" or lack "]", whose
    // bracket does not begin with a digit, numbered 0 or above 100, or that would be a
    // symposium's 101st section, are passed over.
    void parse(const Lines &lines);

    // Empty outside the table.
    QByteArray slot(int row, int slot) const;
    void setSlot(int row, int slot, const QByteArray &text);
    // Slot 0 read as a number; 0 when empty.
    int count(int row) const;
    // Slot 1: the caption in the symposium table.
    QByteArray caption(int row) const { return slot(row, 1); }

private:
    std::vector<std::array<QByteArray, kSlots>> m_rows;
};

// The code of a section line: between its first "[" and its first "]".
QByteArray sectionLineCode(const QByteArray &line);
// The caption of a section line: after its first "]".
QByteArray sectionLineCaption(const QByteArray &line);

// Both tables of one configuration, with the lines they came from.
struct SectionTables
{
    Lines outer; // the lines of the outer "symposyoms" tag
    SectionTable symposiums;
    SectionTable sections;
};
SectionTables parseSectionTables(const ConfigLines &config);

// The number of the symposium shown as the k-th root node (k from 1); 101 when there
// are fewer than k symposiums with a caption.
int getNumbOfInd(const SectionTable &symposiums, int k);

// One node of the section chooser's tree; texts in cp1251.
struct SectionNode
{
    QByteArray text;
    QByteArray code;
    QList<SectionNode> children;
};

// The chooser's tree: roots in symposium-number order, children in configuration
// order. The section table's slots are replaced by the sections' codes on the way.
QList<SectionNode> buildSectionTree(const ConfigLines &config, SectionTables &tables);

// The code behind the root at rootPos (1-based) or, with childPos > 0, behind that
// child of it; empty when there is no such node.
QByteArray selectedSectionCode(const SectionTables &tables, int rootPos, int childPos);

// The description lines of a code, from "descriptions" inside the outer lines; none
// when the code has no description tag.
std::optional<Lines> sectionDescription(const Lines &outer, const QByteArray &code);

// The section codes a chosen code stands for: a symposium number covers itself and
// the codes of its sections; a section code covers itself; any other code nothing.
QList<QByteArray> CoveredSections(const ConfigLines &config, const QByteArray &code);

} // namespace lumo
