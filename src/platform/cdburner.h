#pragma once

#include <QString>

namespace lumo {

// A recordable-disc writer. The list of files to write is built with AddFile; StartBurn
// copies them into the writer's own staging area before it returns, so that the caller
// may remove its temporary files at once, and then writes the disc in the background.
class CdBurner
{
public:
    virtual ~CdBurner() = default;

    // The recorder to write to; empty when there is no usable one.
    virtual QString BurnerDrive() const = 0;
    // How the recorder is shown to a person, e.g. its model.
    virtual QString driveDisplayName() const = 0;
    // Why there is no usable recorder, in Russian; empty when there is one.
    virtual QString unavailableReason() const = 0;

    // Adds an existing file under discPath (its bare name at the disc's root when
    // empty); a path that names no file is not added. False when nothing was added.
    virtual bool AddFile(const QString &path, const QString &discPath = QString()) = 0;
    virtual int fileCount() const = 0;
    // False when nothing could be started (no recorder, a write already running, an
    // empty list, the staging copy failed); lastError() then tells why. The list is
    // emptied by every call, started or not: each disc gets what was handed to it this time.
    virtual bool StartBurn() = 0;
    virtual bool IsBurning() const = 0;

    // Percentage of the running write as far as the writer reports it, else -1.
    virtual int progress() const = 0;
    // The outcome of the last finished write: true when it succeeded.
    virtual bool lastBurnSucceeded() const = 0;
    // Russian text of the last failure; empty when there was none.
    virtual QString lastError() const = 0;
    // The recorder's own words about the last failure, for the message's details.
    virtual QString lastErrorDetails() const { return {}; }
    // Sessions the disc in the drive already holds; 0 for a blank disc or when unknown.
    virtual int sessionCount() { return 0; }
};

// What a caller shows when a write could not be started: "Ошибка при записи диска",
// followed by the reason when there is one.
inline QString cdFailureMessage(const QString &reason)
{
    QString text = QStringLiteral("Ошибка при записи диска");
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}

} // namespace lumo
