// A two-word search over the whole base, end to end (the rows the window shows, their
// nominations included), against one thread's plain read of the same files with their
// MD5: a search reads every work once and keys it in the same pass, on every core.
// Target: at most 1 times the read-and-hash (goal 0.5); LUMO_THREADS sets the cores.
#include "browse/worksearch.h"
#include "config/config.h"
#include "store/cp1251.h"
#include "store/linereader.h"
#include "store/nominations.h"
#include "generator/workgenerator.h"
#include "store/workpool.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include "benchthreads.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kWorks = 1000;
constexpr int kNominated = 500;
constexpr int kAttachmentKb = 1024;

struct SearchBase
{
    QTemporaryDir dir;
    QString folder;
    QStringList files;
    qint64 bytes = 0;
    SearchBase()
    {
        folder = dir.path() + QStringLiteral("/base/");
        const lumo::ConfigLines config = lumo::LoadConfig().value_or(lumo::ConfigLines());
        files = lumo::generateBase(folder, config, kWorks, kAttachmentKb, 7);
        lumo::Lines comments;
        for (int i = 0; i < kNominated && i < files.size(); ++i)
            comments << lumo::ContentKey(files[i * 2 % files.size()]) + "=" + QByteArray::number(i % 5) + ";" + QByteArray::number(i % 10) + ";" + QByteArray::number(i % 2);
        QFile f(folder + lumo::kCommentsFileName);
        if (f.open(QIODevice::WriteOnly))
            f.write(lumo::joinCrLf(comments));
        for (const QString &p : files)
            bytes += QFile(p).size();
    }
};

const SearchBase &searchBase()
{
    static const SearchBase b;
    return b;
}

qint64 readAndHashAll(const QStringList &files)
{
    qint64 total = 0;
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = f.readAll();
        total += bytes.size();
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    }
    return total;
}

void BM_SearchReadAndHashAll(benchmark::State &state)
{
    const SearchBase &b = searchBase();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAndHashAll(b.files));
    state.SetBytesProcessed(int64_t(state.iterations()) * b.bytes);
}

const lumo::ConfigLines &config()
{
    static const lumo::ConfigLines c = lumo::LoadConfig().value_or(lumo::ConfigLines());
    return c;
}

void BM_SearchWorksTwoWords(benchmark::State &state)
{
    const SearchBase &b = searchBase();
    const QByteArray text = *lumo::cp1251::fromUnicode(QStringLiteral("иван технологий"));
    for (auto _ : state)
        benchmark::DoNotOptimize(lumo::searchWorkRows(config(), b.folder, text, 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * b.bytes);
    state.counters["threads"] = lumo::workThreads();
}

// Both in one run, alternating, so that the ratio is not skewed by the machine's mood.
void BM_SearchToReadAndHashRatio(benchmark::State &state)
{
    const BenchThreads threads(state.range(0));
    using clock = std::chrono::steady_clock;
    const SearchBase &b = searchBase();
    const QByteArray text = *lumo::cp1251::fromUnicode(QStringLiteral("иван технологий"));
    readAndHashAll(b.files); // warm the page cache for both
    double searchSeconds = 0, hashSeconds = 0;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(readAndHashAll(b.files));
        const auto t1 = clock::now();
        rows = int(lumo::searchWorkRows(config(), b.folder, text, 0).size());
        const auto t2 = clock::now();
        hashSeconds += std::chrono::duration<double>(t1 - t0).count();
        searchSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["ratio"] = hashSeconds > 0 ? searchSeconds / hashSeconds : 0; // target: at most 1, goal 0.5
    state.counters["rows"] = rows;
    state.counters["threads"] = lumo::workThreads();
    state.counters["base_mb"] = double(b.bytes) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_SearchReadAndHashAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchWorksTwoWords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchToReadAndHashRatio)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
