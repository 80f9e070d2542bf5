// A two-word search over the whole base against one plain read of the same files with
// their MD5: a search reads every work once and keys it for the nominations, so it must
// stay close to that cost. Target: at most 2 times the read-and-hash.
#include "browse/worksearch.h"
#include "config/config.h"
#include "store/cp1251.h"
#include "store/linereader.h"
#include "store/nominations.h"
#include "store/workgenerator.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWorks = 1000;
constexpr int kNominated = 500;
constexpr int kAttachmentKb = 64;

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
        files = lumo::GenerateBase(folder, config, kWorks, kAttachmentKb, 7);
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

void BM_SearchWorksTwoWords(benchmark::State &state)
{
    const SearchBase &b = searchBase();
    const QByteArray text = *lumo::cp1251::fromUnicode(QStringLiteral("иван технологий"));
    for (auto _ : state)
        benchmark::DoNotOptimize(lumo::SearchWorks(b.folder, text, 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * b.bytes);
}

} // namespace

BENCHMARK(BM_SearchReadAndHashAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWorksTwoWords)->Unit(benchmark::kMillisecond);
