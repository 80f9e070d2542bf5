// Peak memory of the operations that read a work, with one work of 1 GiB in the base:
// none may hold the file. Reported per operation: the peak resident size while it ran
// (target: under 64 MiB) next to the size of the file.
#include "browse/printpage.h"
#include "browse/worklist.h"
#include "browse/worksearch.h"
#include "config/config.h"
#include "documents/renderwork.h"
#include "platform/recordingwordprocessor.h"
#include "store/attachments.h"
#include "store/cp1251.h"
#include "store/linereader.h"
#include "store/nominations.h"
#include "generator/workgenerator.h"
#include "store/workwriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

constexpr qint64 kFileBytes = 1LL << 30;

QByteArray cp(const QString &s) { return *lumo::cp1251::fromUnicode(s); }

// A size line of /proc/self/status in MiB: VmHWM is the peak resident size since the
// last reset (which needs Linux 4.0), VmRSS the size now.
double statusMib(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

struct BigBase
{
    QTemporaryDir dir;
    QString base;
    QString work;
    lumo::ConfigLines config;
    qint64 bytes = 0;

    BigBase()
    {
        base = dir.path() + QStringLiteral("/base/");
        config = lumo::LoadConfig().value_or(lumo::ConfigLines());
        // A few ordinary works and the school file beside the big one.
        lumo::generateBase(base, config, 5, 4, 3);
        work = base + QStringLiteral("1/LumoDataFile(99).ldx");
        QFile f(work);
        if (!f.open(QIODevice::WriteOnly))
            return;
        QByteArray head = "[level]\r\nw\r\n[/level]\r\n[w]\r\n[data]\r\n[group]\r\n1\r\n[/group]\r\n[section]\r\n1\r\n"
                          "[/section]\r\n[theme]\r\n" + cp(QStringLiteral("Огромная работа")) + "\r\n[/theme]\r\n[a1]\r\n"
                          + cp(QStringLiteral("ВОЛКОВ\r\nОлег\r\nИгоревич\r\n")) + "[/a1]\r\n[/data]\r\n[files]\r\n"
                          "[f1]\r\n[name]\r\nbig.bin\r\n[/name]\r\n[data]\r\n";
        const QByteArray tail = "[/data]\r\n[/f1]\r\n[/files]\r\n[/w]\r\n";
        f.write(head);
        QByteArray chunk;
        const QByteArray line = QByteArray(254, 'A') + "\r\n";
        while (chunk.size() < (1 << 20))
            chunk += line;
        for (qint64 written = head.size() + tail.size(); written + chunk.size() <= kFileBytes; written += chunk.size())
            f.write(chunk);
        f.write(tail);
        f.close();
        bytes = QFile(work).size();
        // Nominated, so that the lists compute its key.
        QFile comments(base + lumo::kCommentsFileName);
        if (comments.open(QIODevice::WriteOnly))
            comments.write(lumo::ContentKey(work) + "=1;8;0\r\n");
    }
};

BigBase &bigBase()
{
    static BigBase b;
    return b;
}

struct Operation
{
    const char *name;
    std::function<void(const BigBase &)> run;
};

const std::vector<Operation> &operations()
{
    static const std::vector<Operation> ops = {
        {"search", [](const BigBase &b) { benchmark::DoNotOptimize(lumo::searchWorkRows(b.config, b.base, cp(QStringLiteral("волков")), 0)); }},
        {"sections", [](const BigBase &b) { benchmark::DoNotOptimize(lumo::sectionWorkRows(b.config, b.base, "1", 0)); }},
        {"main_list", [](const BigBase &b) { benchmark::DoNotOptimize(lumo::groupListRows(b.config, b.base, 0)); }},
        {"render", [](const BigBase &b) {
             lumo::RecordingWordProcessor wp;
             lumo::RenderWork(b.work, cp(QStringLiteral("<название> <участник><фамилия></участник>")), wp);
         }},
        {"print_page", [](const BigBase &b) { benchmark::DoNotOptimize(lumo::printPageBytes({b.work}, std::nullopt)); }},
        {"key", [](const BigBase &b) { benchmark::DoNotOptimize(lumo::ContentKey(b.work)); }},
        {"record", [](const BigBase &b) { benchmark::DoNotOptimize(lumo::loadWorkRecord(b.work)); }},
    };
    return ops;
}

void BM_PeakMemoryWith1GiBWork(benchmark::State &state)
{
    BigBase &b = bigBase();
    const Operation &op = operations().at(size_t(state.range(0)));
    state.SetLabel(op.name);
    if (b.bytes < kFileBytes / 2) {
        state.SkipWithError("could not write the big work file");
        return;
    }
    double peak = 0, before = 0;
    for (auto _ : state) {
        if (!resetPeak()) {
            state.SkipWithError("no peak reset in /proc/self/clear_refs");
            return;
        }
        before = statusMib("VmRSS:");
        op.run(b);
        peak = statusMib("VmHWM:");
    }
    // The whole process, the other benchmarks' leftovers included: target under 64.
    state.counters["peak_mib"] = peak;
    state.counters["rise_mib"] = peak - before; // what the operation itself added
    state.counters["file_mib"] = double(b.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PeakMemoryWith1GiBWork)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
