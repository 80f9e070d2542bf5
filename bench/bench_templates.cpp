// Loading templates.ldx with n templates, each a few lines long: the index is checked
// against the sections in one pass, so the time grows with n (reported: the fitted
// complexity, expected O(N)).
#include "store/templatesfile.h"

#include <QFile>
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

void BM_LoadTemplates(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("templates.ldx"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(templatesBytes(int(state.range(0)))) < 0) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    f.close();
    lumo::TemplatesFile store(path);
    for (auto _ : state) {
        store.load();
        benchmark::DoNotOptimize(store.count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadTemplates)->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
