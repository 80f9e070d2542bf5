// The PDF export of 1,000 generated works (64 KiB attachments) without a word processor.
// Target: 500 works per second or more. A program of its own: laying out needs Qt Gui's
// fonts, which lumo-bench, as the tool, does not link.
#include "config/config.h"
#include "documents/renderwork.h"
#include "generator/workgenerator.h"
#include "platform/pdfwordprocessor.h"
#include "store/cp1251.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWorks = 1000;
constexpr int kAttachmentKb = 64;

struct Base
{
    QTemporaryDir dir;
    QStringList files;
    Base()
    {
        const lumo::ConfigLines config = lumo::LoadConfig().value_or(lumo::ConfigLines());
        files = lumo::generateBase(dir.path() + QStringLiteral("/base/"), config, kWorks, kAttachmentKb, 7);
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

// A page per work: the title centred and large, the authors in a loop, the texts, a break.
void BM_RenderIntoPdf(benchmark::State &state)
{
    needFonts();
    const Base &b = base();
    const QByteArray templateText = *lumo::cp1251::fromUnicode(
        QStringLiteral("<центр><жирный><шрифт=16><название></шрифт></жирный>\r\n</центр>"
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
    state.counters["works_per_s"] =
        benchmark::Counter(double(kWorks) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderIntoPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
