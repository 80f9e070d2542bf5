// The works table and the PDF export on a base of 1,000 generated works (64 KiB
// attachments). Targets: the table (rows read and the workbook built) in under 2 times
// the main list's fill of the same works; the PDF export at 500 works per second or more.
#include "browse/worklist.h"
#include "browse/worktable.h"
#include "config/config.h"
#include "documents/renderwork.h"
#include "platform/pdfwordprocessor.h"
#include "store/cp1251.h"
#include "generator/workgenerator.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kWorks = 1000;
constexpr int kAttachmentKb = 64;

struct Base
{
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

// Fonts need a GUI application; no window is shown.
void needFonts()
{
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lumo-bench";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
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
        const QList<lumo::TableRow> rows = lumo::workTableRows(b.config, b.folder, lumo::groupListFiles(b.folder, 0));
        if (rows.size() < kWorks)
            state.SkipWithError("works missing from the table");
        benchmark::DoNotOptimize(build(rows));
        const auto t2 = clock::now();
        listSeconds += std::chrono::duration<double>(t1 - t0).count();
        tableSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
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

// A page per work: the title centred and large, the authors in a loop, the texts, a break.
void BM_RenderIntoPdf(benchmark::State &state)
{
    needFonts();
    const Base &b = base();
    const QByteArray templateText = *lumo::cp1251::fromUnicode(QStringLiteral(
        "<центр><жирный><шрифт=16><название></шрифт></жирный>\r\n</центр>"
        "Секция: <курсив><секция></курсив>, группа <возрастная группа>\r\n<учебное заведение>\r\n"
        "<подчеркнутый>Участники</подчеркнутый>\r\n"
        "<участник><номер>. <фамилия> <имя> <отчество>, <класс>, <школа>\r\n</участник>"
        "Руководитель: <руководитель><фамилия> <имя> <отчество>, <должность> </руководитель>\r\n"
        "<жирный>Тема:</жирный> <тема проекта>\r\n<жирный>Цель:</жирный> <цель>\r\n"
        "<жирный>Выводы:</жирный> <выводы>\r\n<разрыв>"));
    for (auto _ : state) {
        lumo::PdfWordProcessor wp;
        wp.addDocument();
        for (const QString &w : b.files)
            lumo::RenderWork(w, templateText, wp);
        const QByteArray pdf = wp.pdf();
        benchmark::DoNotOptimize(pdf.data());
        state.counters["pdf_mb"] = double(pdf.size()) / (1024.0 * 1024.0);
    }
    state.counters["works_per_s"] = benchmark::Counter(double(kWorks) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderIntoPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
