// The work file writer storing one 100 MiB document: hex encoding and writing of about
// 200 MiB of lines through the save file. Reported: MiB/s of input (target 500).
// The output goes to a memory-backed folder when there is one, so that the figure is the
// writer's and not the disk's; set LUMO_BENCH_DIR to measure another folder.
#include "generator/workgenerator.h"
#include "store/workwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qsizetype kDocumentBytes = qsizetype(100) << 20;

QString benchFolder()
{
    const QByteArray env = qgetenv("LUMO_BENCH_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return QStringLiteral("/dev/shm");
    return QDir::tempPath();
}

struct Fixture
{
    QTemporaryDir dir{benchFolder() + QStringLiteral("/lumo-bench-XXXXXX")};
    lumo::WorkRecord record;

    Fixture()
    {
        const lumo::Lines config = {"[groups]", "[group1]", "[sections]", "1", "[/sections]", "[/group1]", "[/groups]"};
        lumo::WorkGenerator gen(config, 7);
        record = gen.next();
        QFile f(dir.filePath(QStringLiteral("document.doc")));
        if (f.open(QIODevice::WriteOnly))
            f.write(gen.attachmentBytes(0, kDocumentBytes));
        record.attachments = {{QStringLiteral("document.doc"), dir.path()}};
    }
};

void BM_WriterEncodes100MiB(benchmark::State &state)
{
    static std::unique_ptr<Fixture> fixture;
    if (!fixture)
        fixture = std::make_unique<Fixture>();
    const QString target = fixture->dir.filePath(QStringLiteral("work.ldx"));
    for (auto _ : state)
        lumo::writeWorkFile(target, fixture->record);
    const double mib = double(kDocumentBytes) / double(1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * kDocumentBytes);
    state.counters["MiB/s_input"] = benchmark::Counter(mib * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["target_MiB/s"] = 500;
    QFile::remove(target);
}
BENCHMARK(BM_WriterEncodes100MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
