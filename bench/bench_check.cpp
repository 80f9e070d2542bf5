// The check of the whole base against filling the main list for all groups from the
// same files: the check reads each file once (the hex lines of every attachment
// included) and finds duplicates through hashes. Target: at most 2 times the fill.
#include "browse/basecheck.h"
#include "browse/worklist.h"
#include "config/config.h"
#include "generator/workgenerator.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kWorks = 1000;

struct CheckBaseFixture
{
    QTemporaryDir dir;
    QString folder;
    lumo::ConfigLines config;
    explicit CheckBaseFixture(int attachmentKb)
    {
        folder = dir.path() + QStringLiteral("/base/");
        config = lumo::LoadConfig().value_or(lumo::ConfigLines());
        lumo::generateBase(folder, config, kWorks, attachmentKb, 1);
    }
};

const CheckBaseFixture &fixture(int attachmentKb)
{
    static const CheckBaseFixture small(0);
    static const CheckBaseFixture large(1024);
    return attachmentKb == 0 ? small : large;
}

// Both in one run, alternating, so that the ratio is not skewed by the machine's mood.
void checkToList(benchmark::State &state, int attachmentKb)
{
    using clock = std::chrono::steady_clock;
    const CheckBaseFixture &b = fixture(attachmentKb);
    lumo::groupListRows(b.config, b.folder, 0); // warm the page cache for both
    double checkSeconds = 0, listSeconds = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        const QList<lumo::WorkRow> rows = lumo::groupListRows(b.config, b.folder, 0);
        const auto t1 = clock::now();
        const lumo::BaseCheckResult result = lumo::checkBase(b.config, b.folder);
        const auto t2 = clock::now();
        if (rows.size() != kWorks || result.works.size() != kWorks)
            state.SkipWithError("not every work read");
        listSeconds += std::chrono::duration<double>(t1 - t0).count();
        checkSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["list_ms"] = 1000 * listSeconds / double(state.iterations());
    state.counters["ratio"] = listSeconds > 0 ? checkSeconds / listSeconds : 0; // target: at most 2
}

// Each work with an attachment of 1 MiB, as the list benchmark has them.
void BM_CheckToListRatio(benchmark::State &state)
{
    checkToList(state, 1024);
}
BENCHMARK(BM_CheckToListRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Works without attachments: the cost of the records and the duplicate hashes alone.
void BM_CheckBareWorksToListRatio(benchmark::State &state)
{
    checkToList(state, 0);
}
BENCHMARK(BM_CheckBareWorksToListRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
