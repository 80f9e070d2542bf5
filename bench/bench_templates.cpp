// Loading templates.ldx with n templates, each a few lines long, and saving one of them:
// the index is matched with the sections in one pass, so the time grows with n
// (reported: the fitted complexity, expected O(N)). The file lives in a memory-backed
// folder when there is one, so that the save's figure is not the disk's.
#include "store/templatesfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray templatesBytes(int count)
{
    QByteArray index = "[templates]\r\n";
    QByteArray sections;
    for (int i = 0; i < count; ++i) {
        const QByteArray id = "t" + QByteArray::number(i);
        index += "Template " + QByteArray::number(i) + "\r\n" + id + "\r\n";
        sections += "[" + id + "]\r\n<b>Heading</b>\r\n<theme>\r\n<authors>\r\n[/" + id + "]\r\n";
    }
    return index + "[/templates]\r\n" + sections;
}

QString benchFolder()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return QStringLiteral("/dev/shm/lumo-bench-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/lumo-bench-XXXXXX");
}

bool writeFixture(const QString &path, int count)
{
    QFile f(path);
    const QByteArray bytes = templatesBytes(count);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void BM_LoadTemplates(benchmark::State &state)
{
    QTemporaryDir dir(benchFolder());
    const QString path = dir.filePath(QStringLiteral("templates.ldx"));
    if (!writeFixture(path, int(state.range(0)))) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    lumo::TemplatesFile store(path);
    for (auto _ : state) {
        store.load();
        benchmark::DoNotOptimize(store.count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadTemplates)->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SaveOneTemplate(benchmark::State &state)
{
    QTemporaryDir dir(benchFolder());
    const QString path = dir.filePath(QStringLiteral("templates.ldx"));
    if (!writeFixture(path, int(state.range(0)))) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    lumo::TemplatesFile store(path);
    store.load();
    for (auto _ : state)
        store.save(0, "<b>Changed</b>");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveOneTemplate)->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
