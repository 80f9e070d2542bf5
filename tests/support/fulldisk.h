#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace lumo::test {

// A folder whose file system is full. As root it is a small tmpfs of its own, mounted in
// a mount namespace private to this test process (and the programs it starts), so that
// nothing outlives the test; otherwise a file size limit of one byte stands in for the
// full disk. Files made before fill() are the "old" ones.
class FullDisk
{
public:
    explicit FullDisk(const QString &dir) : m_dir(dir)
    {
        static const bool privateMounts = ::unshare(CLONE_NEWNS) == 0
                                          && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        QDir().mkpath(dir);
        m_mounted = privateMounts
                    && ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=4m") == 0;
    }
    ~FullDisk()
    {
        release();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isTmpfs() const { return m_mounted; }
    QString ballastPath() const { return m_dir + QStringLiteral("/ballast"); }

    void fill()
    {
        if (m_mounted) {
            QFile ballast(ballastPath());
            if (!ballast.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return;
            const QByteArray block(4096, 'x');
            while (ballast.write(block) == block.size()) {
            }
            // The last partial block too: not one byte may be left.
            while (ballast.write(block.constData(), 1) == 1) {
            }
            return;
        }
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        struct rlimit tiny = m_saved;
        tiny.rlim_cur = 1;
        m_limited = ::setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }

    void release()
    {
        if (m_limited)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        m_limited = false;
        if (m_mounted)
            QFile::remove(ballastPath());
    }

private:
    QString m_dir;
    bool m_mounted = false;
    bool m_limited = false;
    struct rlimit m_saved = {};
};

} // namespace lumo::test
