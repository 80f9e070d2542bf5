#pragma once

#include "config/config.h"
#include "store/nominations.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace lumo {

struct StatCount
{
    int works = 0;
    int participants = 0; // authors a1, a2, ...
};

struct SectionStat
{
    QByteArray code; // cp1251
    QByteArray caption;
    StatCount count;
};

struct SymposiumStat
{
    QByteArray code; // empty: works without a symposium number
    QByteArray caption;
    StatCount count;
    QList<SectionStat> sections; // the section codes its works name, in configuration order
};

struct GroupStat
{
    int group = 0; // 0: no group line, or one that is no whole number
    QByteArray caption;
    StatCount count;
};

// The season at a glance: the works the main list shows for all groups.
struct BaseStats
{
    StatCount total;
    QList<GroupStat> groups;         // every group of the configuration, then any other found
    QList<SymposiumStat> symposiums; // those with works, by number; the one without last
    std::array<int, kDiplomaCount> diplomas{}; // works by diploma; 0 also counts works never nominated
    int young = 0;                   // works with the young jury's diploma
};

// Reads every work once; nominations by ContentKey from comments.ldx. Throws IoError.
BaseStats baseStatistics(const ConfigLines &config, const QString &baseFolder);

// The symposium number of a code: its leading digits; empty when it has none.
QByteArray symposiumOfCode(const QByteArray &code);

// lumo-tool's forms: tab-separated lines, and a JSON document (UTF-8).
QString statsText(const BaseStats &stats);
QByteArray statsJson(const BaseStats &stats);

} // namespace lumo
