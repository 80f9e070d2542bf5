#pragma once

#include "store/workwriter.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumo {

struct Services;

// Where a work goes when it is not saved into the file the program was started with.
struct SaveDestination
{
    bool cd = false;
    QString folder; // ends with a separator
};

// How one write of a work file ended.
struct WriteOutcome
{
    bool ok = false;
    QString error;       // the failure's own text when it did not succeed
    QStringList skipped; // rows whose document was missing or empty
};

// What the pupil typed, as the controls hold it: the theme field and the memos by text tag.
struct TypedTexts
{
    QString theme;
    QMap<QByteArray, QString> texts;
};

// The typed texts as the work file holds them, or the first one it cannot hold.
struct EncodedTexts
{
    QByteArray theme;
    QMap<QByteArray, Lines> texts;
    QString refusal;       // empty when every text can be saved
    QByteArray refusedTag; // the memo's text tag; empty when the theme is refused
};
// The theme first, then the memos in the order of their pages: a character code page 1251
// lacks, or a line that would read as one of the file's tag lines, refuses the text.
EncodedTexts encodeTypedTexts(const TypedTexts &typed);

// "&Сохранить" once the form is complete: into the file the program was started with or
// last loaded, else to the place the destination dialog gives, through the temporary
// folder for a disc. Everything is told through services.prompter; a failure is one error.
class WorkSaver
{
public:
    // Writes the work file (the window's: on a worker thread under the progress window).
    using Writer = std::function<WriteOutcome(const QString &target, const WorkRecord &record)>;
    // The destination dialog; none when it was not confirmed, which cancels the save.
    using DestinationChooser = std::function<std::optional<SaveDestination>()>;
    // Hands the files to the disc writer; false with the reason when nothing was started.
    using CdWriter = std::function<bool(const QStringList &files, QString *reason)>;

    WorkSaver(Services &services, Writer writer, DestinationChooser chooser = {}, CdWriter cdWriter = {});
    void setDestination(DestinationChooser chooser, CdWriter cdWriter);

    // saveTarget: the command line's path or the loaded file; empty when there is none.
    void save(const QString &saveTarget, const WorkRecord &record);

private:
    // The failure message on error, the documents left out on success.
    bool write(const QString &target, const WorkRecord &record);
    void saveToDestination(const WorkRecord &record);

    Services &m_services;
    Writer m_write;
    DestinationChooser m_chooseDestination;
    CdWriter m_writeToCd;
};

} // namespace lumo
