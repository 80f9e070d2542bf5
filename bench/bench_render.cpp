// Rendering 1,000 works through a template of about 40 tags with a participant loop,
// into one .docx document and into the recording word processor. Reported: works per
// second, and for the document the share of the time spent writing the package.
#include "documents/renderwork.h"
#include "platform/docxwordprocessor.h"
#include "platform/recordingwordprocessor.h"
#include "store/cp1251.h"
#include "store/workpool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "benchthreads.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
// Times rendering a fixed set of generated works through one template. The fixture writes a school
// file and the works to a temporary folder once, before any timed loop, and both benchmarks share
// it. One benchmark hands the whole list to renderWorks and then asks for the .docx bytes, timing
// the two steps apart; the other renders work by work into a recording processor, which leaves the
// package out of the cost.
constexpr int kWorks = 1000;

// The result is dereferenced unchecked, so every text in the fixture must be representable in
// Windows-1251.
QByteArray cp(const QString &s) { return *lumo::cp1251::fromUnicode(s); }

void writeLines(const QString &path, const QStringList &lines)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(cp(lines.join("\r\n") + "\r\n"));
}

struct Fixture
{
    QTemporaryDir dir;
    QStringList works;
    QByteArray templateText;

    Fixture()
    {
        QStringList info{"[level]", "s", "[/level]", "[data]", "МОУ лицей №5"};
        // Fills up to index 20, so that the town lands at index 21, the 18th line inside the data
        // tag; the school name is the first.
        while (info.size() < 21)
            info << "поле";
        info << "Копейск" << "[/data]";
        writeLines(dir.filePath("info.ldx"), info);
        // QFile does not create folders, so this must come before the works are written.
        QDir(dir.path()).mkdir("2");
        const QStringList texts{"description", "result", "perspectives", "science", "problem", "target", "hyp",
                                "imp", "inn", "con", "top", "obj", "met", "dis"};
        for (int k = 0; k < kWorks; ++k) {
            QStringList l{"[level]", "w", "[/level]", "[w]", "[data]", "[group]", "2", "[/group]",
                          "[section]", "1.2", "[/section]", "[theme]", QString("Исследование номер %1").arg(k), "[/theme]"};
            for (const QString &t : texts)
                l << "[" + t + "]" << "Первая строка текста о работе " + QString::number(k)
                  << "Вторая, более длинная строка того же текста, как пишут школьники." << "[/" + t + "]";
            // One to three authors in turn: k = 0 gives 1, k = 1 gives 2, k = 2 gives 3, k = 3
            // gives 1 again. The 1,000 works hold 1,999 authors.
            for (int a = 1; a <= 1 + k % 3; ++a) {
                // The second author comes from another school than the one in info.ldx, so works
                // with two or more authors have mixed schools to render.
                l << QString("[a%1]").arg(a) << "ИВАНОВ" << "Иван" << "Иванович" << "01.02.2008" << "(351)111-22-33"
                  << "ул. Мира, 3" << (a == 2 ? QStringLiteral("МАОУ гимназия №1") : QStringLiteral("МОУ лицей №5")) << "9 класс";
                // Eight real lines above and 17 fillers make 25 lines per author.
                for (int i = 8; i < 25; ++i)
                    l << "x";
                l << QString("[/a%1]").arg(a);
            }
            l << "[t1]" << "Петрова" << "Анна" << "Сергеевна" << "учитель физики" << "" << "" << "[/t1]";
            // No attachments, so the measured time is that of the text fields alone.
            l << "[/data]" << "[files]" << "[/files]" << "[/w]";
            const QString path = dir.filePath(QString("2/LumoDataFile(%1).ldx").arg(k + 1));
            writeLines(path, l);
            works << path;
        }
        // The participant line carries its own line break inside the loop, giving one line per
        // author, while the break after the leader stands outside its loop.
        templateText = cp(
            "<центр><жирный><шрифт=16><название></шрифт></жирный>\r\n</центр>"
            "Секция: <курсив><секция></курсив> (<индекс секции>), группа <возрастная группа>\r\n"
            "<область и город>, <учебное заведение>\r\n"
            "<подчеркнутый>Участники</подчеркнутый>\r\n"
            "<участник><номер>. <фамилия> <имя> <отчество>, <класс>, <школа и учебное заведение>, <телефон>\r\n</участник>"
            "Руководитель: <руководитель><фамилия> <имя> <отчество>, <должность></руководитель>\r\n"
            "<жирный>Тема:</жирный> <тема проекта>\r\n<жирный>Проблема:</жирный> <проблема>\r\n"
            "<жирный>Цель:</жирный> <цель>\r\n<жирный>Гипотеза:</жирный> <гипотеза>\r\n"
            "<жирный>Выводы:</жирный> <выводы>\r\n<номинация><разрыв>");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_RenderIntoDocx(benchmark::State &state)
{
    // Lives until the function returns, so workThreads() below is read while it still exists.
    const BenchThreads threads(state.range(0));
    Fixture &f = fixture();
    qint64 renderNs = 0, writeNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A new processor per iteration keeps the document at 1,000 works; a shared one would grow
        // with each pass. Creating it counts as rendering.
        lumo::DocxWordProcessor wp;
        lumo::renderWorks(f.works, f.templateText, wp);
        renderNs += t.nsecsElapsed();
        t.restart();
        const QByteArray bytes = wp.docx();
        benchmark::DoNotOptimize(bytes.data());
        writeNs += t.nsecsElapsed();
    }
    // A rate counter is divided by the elapsed time, which UseRealTime makes wall time, so work
    // done on other threads is not missed: 1,000 works in 0.5 s give 2,000.
    state.counters["works_per_s"] = benchmark::Counter(double(kWorks) * double(state.iterations()), benchmark::Counter::kIsRate);
    // With 300 ms of rendering and 100 ms of docx() the share is 0.25.
    state.counters["docx_write_share"] = double(writeNs) / double(renderNs + writeNs);
    state.counters["threads"] = lumo::workThreads(); // target: 2,000 works/s or more
}
BENCHMARK(BM_RenderIntoDocx)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderIntoRecording(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // One processor takes all the works, as in the .docx benchmark, but they are rendered one
        // call at a time.
        lumo::RecordingWordProcessor wp;
        for (const QString &w : f.works)
            lumo::RenderWork(w, f.templateText, wp);
        benchmark::DoNotOptimize(wp.lines().size());
    }
    state.counters["works_per_s"] = benchmark::Counter(double(kWorks) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderIntoRecording)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
