// Inputs that once cost time growing with the square of their size, each at doubling
// sizes: the fitted complexity must come out as O(N) and the time per element flat.
//  - a work with N authors, searched and rendered (20,000 authors are about 1.6 MB);
//  - a template of N "<" before one ">";
//  - a work with N attachments, its names listed;
//  - a configuration with N sections, all of them "direction" codes, built into the tree.
#include "browse/worksearch.h"
#include "config/config.h"
#include "config/sectiontable.h"
#include "documents/renderwork.h"
#include "platform/recordingwordprocessor.h"
#include "store/attachments.h"
#include "store/cp1251.h"
#include "store/linereader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// Builds synthetic works, a template and a configuration of a chosen size N and times the library
// on them, handing N to the complexity fit. The work files come from workWith and are cached on
// disk per size by authorsBase and attachmentsWork, so each size is written once, before the timed
// loop, and shared between benchmarks. Texts pass through cp, which dereferences the conversion
// result unchecked and so needs characters that Windows-1251 can hold.
QByteArray cp(const QString &s) { return *lumo::cp1251::fromUnicode(s); }

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Each author gets a numbered surname, so that a search can ask for exactly the last one, and each
// attachment a numbered name with a single hex line, which keeps the file's size in step with the
// counts and not with the contents.
QByteArray workWith(int authors, int attachments)
{
    QByteArray w = "[level]\r\nw\r\n[/level]\r\n[w]\r\n[data]\r\n[group]\r\n1\r\n[/group]\r\n[section]\r\n1.1\r\n[/section]\r\n"
                   "[theme]\r\n" + cp(QStringLiteral("Тема")) + "\r\n[/theme]\r\n";
    const QByteArray surname = cp(QStringLiteral("ПЕТРОВ"));
    for (int k = 1; k <= authors; ++k) {
        const QByteArray tag = "a" + QByteArray::number(k);
        w += "[" + tag + "]\r\n" + surname + QByteArray::number(k) + "\r\nIvan\r\nI\r\n";
        // Pads the block to 25 lines: three names above and 22 empty lines here.
        for (int i = 3; i < 25; ++i)
            w += "\r\n";
        w += "[/" + tag + "]\r\n";
    }
    w += "[/data]\r\n[files]\r\n";
    for (int k = 1; k <= attachments; ++k) {
        const QByteArray tag = "f" + QByteArray::number(k);
        w += "[" + tag + "]\r\n[name]\r\nfile" + QByteArray::number(k) + ".doc\r\n[/name]\r\n[data]\r\n41\r\n[/data]\r\n[/" + tag + "]\r\n";
    }
    w += "[/files]\r\n[/w]\r\n";
    return w;
}

// The folder is deleted with this object, so its users hold it as a function static. References
// into the map stay valid when other sizes are added, which lets the two functions below return
// them.
struct Folder
{
    QTemporaryDir dir;
    std::map<int, QString> bases; // by size
};

// One base per author count, holding that one work.
const QString &authorsBase(int authors)
{
    static Folder f;
    QString &base = f.bases[authors];
    // operator[] inserts an empty string for a new size, so empty means that this base has not
    // been written yet.
    if (base.isEmpty()) {
        base = f.dir.path() + QStringLiteral("/a%1/").arg(authors);
        writeBytes(base + QStringLiteral("1/LumoDataFile(1).ldx"), workWith(authors, 1));
    }
    return base;
}

// Unlike authorsBase, this returns the path of the work file itself, not of a base folder. The
// work has one author, so only the attachments grow.
const QString &attachmentsWork(int attachments)
{
    static Folder f;
    QString &path = f.bases[attachments];
    if (path.isEmpty()) {
        path = f.dir.path() + QStringLiteral("/f%1.ldx").arg(attachments);
        writeBytes(path, workWith(1, attachments));
    }
    return path;
}

void BM_SearchWorkWithAuthors(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString &base = authorsBase(n);
    const lumo::ConfigLines config = lumo::LoadConfig().value_or(lumo::ConfigLines());
    // Names the last author, for example number 2500 of 2500, so a match cannot come from an
    // earlier one. The query is in lower case while the file has capitals, so the row check below
    // also depends on the search ignoring case.
    const QByteArray text = cp(QStringLiteral("петров") + QString::number(n));
    for (auto _ : state) {
        const QList<lumo::SearchRow> rows = lumo::searchWorkRows(config, base, text, 0);
        if (rows.size() != 1)
            state.SkipWithError("the last author was not found");
    }
    state.counters["file_mb"] = double(QFile(base + QStringLiteral("1/LumoDataFile(1).ldx")).size()) / 1e6;
    state.SetComplexityN(n);
}
// Range takes both ends and the powers of the multiplier between them: 2500, 4096, 8192, 16384 and
// 20000.
BENCHMARK(BM_SearchWorkWithAuthors)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_RenderWorkWithAuthors(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString work = authorsBase(n) + QStringLiteral("1/LumoDataFile(1).ldx");
    // The line break stands inside the participant loop, so every author adds a line and the
    // output grows with N as well as the input.
    const QByteArray text = cp(QStringLiteral("<название>\r\n<участник><номер>. <фамилия> <имя>, <школа и учебное заведение>\r\n</участник>"));
    for (auto _ : state) {
        lumo::RecordingWordProcessor wp;
        lumo::RenderWork(work, text, wp);
        benchmark::DoNotOptimize(wp.lines().size());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RenderWorkWithAuthors)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Every "<" could open a tag, but the only ">" is the last byte. Scanning from each one to the end
// would take about N*N/2 steps, some 13 billion at the smallest size of 163,840. The work stays at
// 2,500 authors, so only the template varies.
void BM_RenderTemplateOfOpenBrackets(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString work = authorsBase(2500) + QStringLiteral("1/LumoDataFile(1).ldx");
    const QByteArray text = QByteArray(n, '<') + '>';
    for (auto _ : state) {
        lumo::RecordingWordProcessor wp;
        lumo::RenderWork(work, text, wp);
        benchmark::DoNotOptimize(wp.lines().size());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RenderTemplateOfOpenBrackets)->RangeMultiplier(2)->Range(160 << 10, 1280 << 10)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ListAttachmentNames(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString &work = attachmentsWork(n);
    for (auto _ : state) {
        const lumo::Lines names = lumo::attachmentNames(work);
        if (names.size() != n)
            state.SkipWithError("not every attachment listed");
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ListAttachmentNames)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Spreads the sections in turn over 100 symposiums and lists every code under "direction" too, so
// that both the section list and the direction list grow with N.
lumo::ConfigLines configWithSections(int sections)
{
    lumo::ConfigLines c{"[symposyoms]", "[symposyoms]"};
    for (int s = 1; s <= 100; ++s)
        c << "[" + QByteArray::number(s) + "]Symposium " + QByteArray::number(s);
    c << "[/symposyoms]" << "[sections]";
    lumo::Lines direction;
    for (int k = 0; k < sections; ++k) {
        // k = 0 gives 1.1, k = 99 gives 100.1 and k = 100 gives 1.2. No code repeats, and the
        // first part stays within the 100 symposiums declared above.
        const QByteArray code = QByteArray::number(1 + k % 100) + "." + QByteArray::number(1 + k / 100);
        c << "[" + code + "]Section " + code;
        direction << code;
    }
    c << "[/sections]" << "[direction]" << direction << "[/direction]" << "[/symposyoms]";
    return c;
}

void BM_BuildSectionTree(benchmark::State &state)
{
    const int n = int(state.range(0));
    const lumo::ConfigLines config = configWithSections(n);
    for (auto _ : state) {
        // Parsed anew in each iteration, so the tree always starts from fresh tables and the
        // fitted time covers parsing and building together.
        lumo::SectionTables tables = lumo::parseSectionTables(config);
        const QList<lumo::SectionNode> roots = lumo::buildSectionTree(config, tables);
        benchmark::DoNotOptimize(roots.size());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_BuildSectionTree)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
