// The main list for all groups against one thread's plain read of the same work files:
// a fill reads every file to its end (the "w" tag closes there), once, on every core.
// Target: at most 1 times the plain read (goal 0.5); LUMO_THREADS sets the cores.
#include "browse/worklist.h"
#include "config/config.h"
#include "generator/workgenerator.h"
#include "store/workpool.h"

#include <QFile>
#include <QTemporaryDir>
#include "benchthreads.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kWorks = 1000;
constexpr int kAttachmentKb = 1024;

struct Base
{
    QTemporaryDir dir;
    QString folder;
    lumo::ConfigLines config;
    QStringList files;
    qint64 bytes = 0;
    Base()
    {
        folder = dir.path() + QStringLiteral("/base/");
        config = lumo::LoadConfig().value_or(lumo::ConfigLines());
        files = lumo::generateBase(folder, config, kWorks, kAttachmentKb, 1);
        for (const QString &f : files)
            bytes += QFile(f).size();
    }
};

const Base &base()
{
    static const Base b;
    return b;
}

qint64 plainReadAll(const QStringList &files)
{
    QByteArray buf(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return -1;
        for (qint64 got; (got = f.read(buf.data(), buf.size())) > 0;)
            total += got;
    }
    return total;
}

void BM_ListPlainReadAll(benchmark::State &state)
{
    const Base &b = base();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainReadAll(b.files));
    state.SetBytesProcessed(int64_t(state.iterations()) * b.bytes);
}
BENCHMARK(BM_ListPlainReadAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListFillAllGroups(benchmark::State &state)
{
    const Base &b = base();
    for (auto _ : state) {
        const QList<lumo::WorkRow> rows = lumo::groupListRows(b.config, b.folder, 0);
        if (rows.size() != kWorks)
            state.SkipWithError("not every work listed");
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * b.bytes);
}
BENCHMARK(BM_ListFillAllGroups)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both in one run, alternating, so that the ratio is not skewed by the machine's mood.
void BM_ListFillToPlainReadRatio(benchmark::State &state)
{
    const BenchThreads threads(state.range(0));
    using clock = std::chrono::steady_clock;
    const Base &b = base();
    plainReadAll(b.files); // warm the page cache for both
    double fillSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(plainReadAll(b.files));
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(lumo::groupListRows(b.config, b.folder, 0));
        const auto t2 = clock::now();
        readSeconds += std::chrono::duration<double>(t1 - t0).count();
        fillSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["ratio"] = readSeconds > 0 ? fillSeconds / readSeconds : 0; // target: at most 1, goal 0.5
    state.counters["threads"] = lumo::workThreads();
    state.counters["base_mb"] = double(b.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ListFillToPlainReadRatio)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
