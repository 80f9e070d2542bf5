// FindTag against a plain sequential read of the same large work file: the search must
// stay close to the cost of reading the bytes, and its memory must not grow with the file.
#include "store/tagged.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>
#include <sys/resource.h>

namespace {

constexpr qint64 kBigFileBytes = 200LL * 1024 * 1024;

double maxRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// A work file as the data-entry program writes it, with one attachment of 254-digit lines.
QByteArray workHead()
{
    QByteArray h = "[level]\r\nw\r\n[/level]\r\n[w]\r\n[data]\r\n[group]\r\n2\r\n[/group]\r\n[section]\r\n1.2\r\n[/section]\r\n"
                   "[theme]\r\n\xD2\xE5\xEC\xE0\r\n[/theme]\r\n";
    for (const char *t : {"description", "result", "perspectives", "science", "problem", "target", "hyp", "imp", "inn",
                          "con", "top", "obj", "met", "dis"})
        h += QByteArray("[") + t + "]\r\n\xD2\xE5\xEA\xF1\xF2 \xE0\xE2\xF2\xEE\xF0\xE0\r\n[/" + t + "]\r\n";
    h += "[a1]\r\n";
    for (int i = 0; i < 25; ++i)
        h += "\xEF\xEE\xEB\xE5\r\n";
    h += "[/a1]\r\n[/data]\r\n[files]\r\n[f1]\r\n[name]\r\nreport.doc\r\n[/name]\r\n[data]\r\n";
    return h;
}

QByteArray workTail()
{
    return "[/data]\r\n[/f1]\r\n[/files]\r\n[/w]\r\n";
}

QByteArray attachmentBlock(int lines)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray block;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < 254; ++i)
            block += hex[(line * 7 + i * 13) & 15];
        block += "\r\n";
    }
    return block;
}

QString writeWork(const QString &path, qint64 attachmentBytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(workHead());
    const QByteArray block = attachmentBlock(attachmentBytes < (1 << 20) ? 64 : 4096);
    for (qint64 written = 0; written < attachmentBytes; written += block.size())
        f.write(block);
    f.write(workTail());
    return path;
}

struct Files
{
    QTemporaryDir dir;
    QString big;
    QString small;
    Files()
    {
        big = writeWork(dir.filePath(QStringLiteral("big.ldx")), kBigFileBytes);
        small = writeWork(dir.filePath(QStringLiteral("small.ldx")), 16 * 1024);
    }
};

const Files &files()
{
    static const Files f;
    return f;
}

qint64 plainRead(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    QByteArray buf(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (qint64 got; (got = f.read(buf.data(), buf.size())) > 0;)
        total += got;
    return total;
}

void BM_PlainRead(benchmark::State &state)
{
    const QString path = files().big;
    for (auto _ : state)
        benchmark::DoNotOptimize(plainRead(path));
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FindTagOuter(benchmark::State &state)
{
    const QString path = files().big;
    for (auto _ : state) {
        const lumo::TagRange r = lumo::FindTag(path, lumo::kWholeText, "w");
        if (!r.found())
            state.SkipWithError("w not found");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
    state.counters["max_rss_mb"] = maxRssMb();
}
BENCHMARK(BM_FindTagOuter)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both in one run, alternating, so that the ratio is not skewed by the machine's mood;
// the median of the pairs' ratios, so that one disturbed pair does not decide it.
void BM_FindTagToPlainReadRatio(benchmark::State &state)
{
    using clock = std::chrono::steady_clock;
    const QString path = files().big;
    plainRead(path); // warm the page cache for both
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(plainRead(path));
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(lumo::FindTag(path, lumo::kWholeText, "w"));
        const auto t2 = clock::now();
        const double read = std::chrono::duration<double>(t1 - t0).count();
        const double find = std::chrono::duration<double>(t2 - t1).count();
        ratios.push_back(read > 0 ? find / read : 0);
        state.SetIterationTime(find);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2]; // target: at most 1.2
    state.counters["max_rss_mb"] = maxRssMb();
    state.counters["file_mb"] = double(QFile(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FindTagToPlainReadRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

// The usual read of one field from a small work file: the cost of each call's setup.
void BM_ReadTagSmallFile(benchmark::State &state)
{
    const QString path = files().small;
    for (auto _ : state) {
        const lumo::TagRange w = lumo::FindTag(path, lumo::kWholeText, "w");
        const lumo::TagRange data = lumo::FindTag(path, w, "data");
        benchmark::DoNotOptimize(lumo::ReadTag(path, "group", data));
    }
}
BENCHMARK(BM_ReadTagSmallFile)->Unit(benchmark::kMicrosecond);

} // namespace
