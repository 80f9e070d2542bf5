#pragma once

#include "store/schoolfile.h"
#include "store/tagged.h"
#include "store/workwriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace lumo {

// Synthetic but plausible works for trying the program out and for benchmarks: Russian
// names, titles and texts from small word lists, spread over the age groups and the
// sections open to each group in the configuration. The same seed gives the same works.
class WorkGenerator
{
public:
    // Throws Error when the configuration offers no group with a section.
    WorkGenerator(const Lines &config, std::uint64_t seed);

    // The next work: one to three authors, zero to two supervisors, no attachments.
    // Groups take turns; the section is drawn from those open to the group.
    WorkRecord next();
    // The school the authors attend, as the 18 data lines of info.ldx.
    std::array<QByteArray, kSchoolLineCount> schoolData() const;
    // Deterministic pseudo-random bytes for the attachment of work number index.
    QByteArray attachmentBytes(int index, qsizetype size) const;

private:
    struct Group
    {
        int number;
        QList<QByteArray> codes; // sections, or symposiums that have none
    };

    std::uint64_t random();
    int below(int n);
    const QByteArray &pick(const QList<QByteArray> &list);
    TDataChild author(int group, bool female);
    TDataTeach supervisor();
    QByteArray phone();

    QList<Group> m_groups;
    std::uint64_t m_seed;
    std::uint64_t m_state;
    int m_turn = 0;
    QByteArray m_schoolType, m_schoolName, m_schoolNumber, m_city;
    Lines m_config;
};

// Fills base with works written by writeWorkFile into GroupFolder(base, group) under
// NextFreeWorkName, each with one attachment of attachmentKb KiB (none for 0), and an
// info.ldx school file unless base already has one (a real school's file is never
// replaced). Returns the paths of the works in the order written. Throws IoError/Error.
QStringList generateBase(const QString &base, const Lines &config, int works, int attachmentKb, std::uint64_t seed);

} // namespace lumo
