// The works table on a base of 1,000 generated works (64 KiB attachments). Target: the
// table (rows read and the workbook built) in under 2 times the main list's fill of the
// same works.
#include "browse/worklist.h"
#include "browse/worktable.h"
#include "config/config.h"
#include "generator/workgenerator.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Times building the works table, as an xlsx workbook or as CSV, against filling the main list
// from the same files. Both benchmarks pass a builder to tableAgainstList, which takes the shared
// base, reads it once untimed and then alternates list and table in each iteration. Only the table
// half counts as the benchmark's time; the list half goes into the counters.
constexpr int kWorks = 1000;
constexpr int kAttachmentKb = 64;

struct Base
{
    // Deletes the folder when destroyed, so the struct must outlive every read of the base; base()
    // keeps it as a static for that.
    QTemporaryDir dir;
    QString folder;
    lumo::ConfigLines config;
    QStringList files;
    Base()
    {
        folder = dir.path() + QStringLiteral("/base/");
        config = lumo::LoadConfig().value_or(lumo::ConfigLines());
        files = lumo::generateBase(folder, config, kWorks, kAttachmentKb, 7);
    }
};

const Base &base()
{
    static const Base b;
    return b;
}

template<typename Build>
void tableAgainstList(benchmark::State &state, Build build)
{
    using clock = std::chrono::steady_clock;
    const Base &b = base();
    lumo::groupListRows(b.config, b.folder, 0); // warm the page cache for both
    double listSeconds = 0, tableSeconds = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(lumo::groupListRows(b.config, b.folder, 0));
        const auto t1 = clock::now();
        // Finding the files belongs to the table's time, because groupListRows gets only the
        // folder and has to find them too.
        const QList<lumo::TableRow> rows = lumo::workTableRows(b.config, b.folder, lumo::groupListFiles(b.folder, 0));
        if (rows.size() < kWorks)
            state.SkipWithError("works missing from the table");
        benchmark::DoNotOptimize(build(rows));
        const auto t2 = clock::now();
        listSeconds += std::chrono::duration<double>(t1 - t0).count();
        tableSeconds += std::chrono::duration<double>(t2 - t1).count();
        // UseManualTime reports this value in place of the loop's own time, so each iteration has
        // to set it.
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    // Ratio of the sums over all iterations: 5 x 60 ms against 5 x 40 ms gives 1.5.
    state.counters["ratio"] = listSeconds > 0 ? tableSeconds / listSeconds : 0; // target: under 2
    state.counters["list_ms"] = listSeconds * 1000 / double(state.iterations());
}

void BM_TableXlsxToListRatio(benchmark::State &state)
{
    tableAgainstList(state, [](const QList<lumo::TableRow> &rows) { return lumo::workTableXlsx(rows); });
}
BENCHMARK(BM_TableXlsxToListRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_TableCsvToListRatio(benchmark::State &state)
{
    tableAgainstList(state, [](const QList<lumo::TableRow> &rows) { return lumo::workTableCsv(rows); });
}
BENCHMARK(BM_TableCsvToListRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
