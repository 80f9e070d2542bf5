#pragma once

#include "platform/cdburner.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace lumo {

// Writes discs with xorriso, started in the background with an argument list. The
// recorder is the setting LUMO_CD_DEVICE when it is set (stdio:/path/file.iso writes an
// image), else the first optical drive that can write. A new session is added to a
// disc that already holds data; nothing on it is blanked.
class XorrisoBurner : public QObject, public CdBurner
{
public:
    explicit XorrisoBurner(QObject *parent = nullptr);
    // device empty: no recorder. program: the xorriso executable, empty when missing.
    XorrisoBurner(QString device, QString program, QObject *parent = nullptr);
    // Waits for a running write: a disc cut off half way is lost.
    ~XorrisoBurner() override;

    QString BurnerDrive() const override;
    QString driveDisplayName() const override;
    QString unavailableReason() const override;
    bool AddFile(const QString &path, const QString &discPath = QString()) override;
    int fileCount() const override { return int(m_items.size()); }
    bool StartBurn() override;
    bool IsBurning() const override;
    int progress() const override { return m_progress; }
    bool lastBurnSucceeded() const override { return m_lastOk; }
    QString lastError() const override { return m_lastError; }
    QString lastErrorDetails() const override { return m_lastDetails; }
    int sessionCount() override;

    // The arguments a write of the staging folder is started with.
    QStringList burnArguments() const;
    QString stagingFolder() const;

    // The first drive of the kernel's optical-drive table that can write a disc,
    // as "/dev/srN"; empty when there is none.
    static QString findWriter(const QString &cdromInfoPath = QStringLiteral("/proc/sys/dev/cdrom/info"));
    // The last percentage in a piece of xorriso's report, else -1.
    static int parseProgress(const QByteArray &text);
    // The Russian message for a failed write, from xorriso's report of it.
    static QString failureMessage(const QByteArray &report);
    // The problem lines of xorriso's report, as the failure's details.
    static QString failureDetails(const QByteArray &report);
    // "Media summary: 2 sessions, ..." of xorriso's -toc; 0 when there is none.
    static int parseSessionCount(const QByteArray &toc);
    // The disc's volume name for a write on that day: LUMO_YYYY_MM_DD.
    static QString volumeName(const QDate &day);

private:
    void readOutput();
    void burnFinished(int exitCode, QProcess::ExitStatus status);
    bool isImage() const;

    struct Item
    {
        QString source;
        QString discPath;
        bool program = false;
    };
    QString m_device;
    QString m_program;
    QList<Item> m_items;
    QProcess *m_process;
    std::unique_ptr<QTemporaryDir> m_staging;
    QByteArray m_output;
    int m_progress = -1;
    bool m_lastOk = false;
    QString m_lastError;
    QString m_lastDetails;
    QStringList m_programs; // disc paths of the programs of the running write
};

} // namespace lumo
