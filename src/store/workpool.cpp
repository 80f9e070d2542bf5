/*
 * Spreads numbered work items over a private thread pool and the calling thread, and reports
 * progress from the calling thread alone. forEachWork sets up a shared Run, starts helpers that
 * claim indexes from its atomic counter, claims indexes itself, then waits for the last helper
 * before it returns or rethrows. With one thread or one item it runs a plain loop instead.
 */
#include "store/workpool.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

namespace lumo {
namespace {

// Set on the pool's threads: a run started from inside a run stays on its thread, so
// that no helper waits for a queue that its own waiting keeps full.
thread_local bool t_inPool = false;

QThreadPool &pool(int helpers)
{
    // A pool of its own: the global one may be busy with Qt's work.
    static QThreadPool *p = [] {
        auto *created = new QThreadPool;
        created->setExpiryTimeout(30000);
        return created;
    }();
    static QMutex sizing;
    const QMutexLocker lock(&sizing);
    // Only ever grows, so that a small run does not shrink the pool under a larger one still
    // going.
    if (p->maxThreadCount() < helpers)
        p->setMaxThreadCount(helpers);
    return *p;
}

// Passes on at most one tick every 100 ms, and always the last.
class Ticker
{
public:
    explicit Ticker(const WorkTick &tick) : m_tick(tick) { m_clock.start(); }
    void operator()(int done, int total)
    {
        if (!m_tick || (done < total && m_clock.elapsed() < 100))
            return;
        m_clock.restart();
        m_tick(done, total);
    }

private:
    const WorkTick &m_tick;
    QElapsedTimer m_clock;
};

struct Run
{
    int count = 0;
    const std::function<void(int)> *work = nullptr;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::vector<std::exception_ptr> errors;
    QMutex mutex;
    QWaitCondition finished;
    int helpersLeft = 0;

    void drain(Ticker *ticker = nullptr)
    {
        // fetch_add hands each index to one thread. Every thread overshoots once to learn that
        // nothing is left: 3 items and 2 threads leave the counter at 5.
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                (*work)(i);
            } catch (...) {
                // Only the thread that claimed i writes this slot, so no lock is needed, and the
                // remaining items still run.
                errors[size_t(i)] = std::current_exception();
            }
            const int finished = done.fetch_add(1) + 1;
            if (ticker && finished < count)
                (*ticker)(finished, count);
        }
    }
};

class Helper : public QRunnable
{
public:
    explicit Helper(std::shared_ptr<Run> run) : m_run(std::move(run)) { setAutoDelete(true); }
    void run() override
    {
        t_inPool = true;
        m_run->drain();
        const QMutexLocker lock(&m_run->mutex);
        if (--m_run->helpersLeft == 0)
            m_run->finished.wakeAll();
    }

private:
    // Shared ownership keeps the mutex alive while this helper unlocks it, even if the caller has
    // already seen helpersLeft at 0 and returned.
    std::shared_ptr<Run> m_run;
};

} // namespace

int workThreads()
{
    bool ok = false;
    const int set = qEnvironmentVariableIntValue("LUMO_THREADS", &ok);
    if (ok && set >= 1)
        return qMin(set, 256);
    return qMax(1, QThread::idealThreadCount());
}

void forEachWork(int count, const std::function<void(int)> &work, const WorkTick &tick)
{
    if (count <= 0)
        return;
    Ticker ticker(tick);
    const int threads = t_inPool ? 1 : workThreads();
    if (threads == 1 || count == 1) {
        for (int i = 0; i < count; ++i) {
            // A throw here leaves at once and later items do not run, unlike in the pooled path.
            work(i);
            ticker(i + 1, count);
        }
        return;
    }
    auto run = std::make_shared<Run>();
    run->count = count;
    run->work = &work;
    run->errors.resize(size_t(count));
    // The caller counts as one worker: 8 threads and 3 items make 2 helpers.
    const int helpers = qMin(threads - 1, count - 1);
    run->helpersLeft = helpers;
    QThreadPool &threadPool = pool(helpers);
    for (int h = 0; h < helpers; ++h)
        threadPool.start(new Helper(run));
    run->drain(&ticker);
    {
        QMutexLocker lock(&run->mutex);
        while (run->helpersLeft > 0) {
            if (!tick) {
                run->finished.wait(&run->mutex);
                continue;
            }
            run->finished.wait(&run->mutex, 100);
            // Unlocked during the callback, so that a slow one does not hold up helpers that are
            // signing off.
            lock.unlock();
            ticker(run->done.load(), count);
            lock.relock();
        }
    }
    ticker(count, count);
    for (const std::exception_ptr &e : run->errors)
        if (e)
            std::rethrow_exception(e);
}

} // namespace lumo
