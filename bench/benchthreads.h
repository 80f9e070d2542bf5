#pragma once

#include <QByteArray>
#include <QtGlobal>

// Runs one benchmark with the work threads it names: its argument is the pool size,
// 0 for one a core. Set through LUMO_THREADS, as a user would.
struct BenchThreads
{
    explicit BenchThreads(long threads)
    {
        m_had = qEnvironmentVariableIsSet("LUMO_THREADS");
        m_old = qgetenv("LUMO_THREADS");
        if (threads > 0)
            qputenv("LUMO_THREADS", QByteArray::number(qlonglong(threads)));
        else
            qunsetenv("LUMO_THREADS");
    }
    ~BenchThreads()
    {
        if (m_had)
            qputenv("LUMO_THREADS", m_old);
        else
            qunsetenv("LUMO_THREADS");
    }
    bool m_had = false;
    QByteArray m_old;
};
