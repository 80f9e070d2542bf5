#include "entry/worksave.h"

#include "entry/entryrules.h"
#include "entry/entrytexts.h"
#include "platform/cdburner.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/tempfolder.h"

#include <QFile>
#include <QFileInfo>

namespace lumo {
namespace {

// The refusal of one text under the field's name, or none.
QString refusalOf(const QString &field, const QString &text, const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return unencodableMessage(field, cp1251::firstUnencodable(text));
    if (const std::optional<QString> line = firstTagLine(text))
        return tagLineMessage(field, *line);
    return QString();
}

} // namespace

EncodedTexts encodeTypedTexts(const TypedTexts &typed)
{
    EncodedTexts encoded;
    const std::optional<QByteArray> theme = cp1251::fromUnicode(typed.theme);
    encoded.refusal = refusalOf(QStringLiteral("Тема вашей научной работы"), typed.theme, theme);
    if (!encoded.refusal.isEmpty())
        return encoded;
    encoded.theme = *theme;
    for (const entrytext::TextPage &p : entrytext::kTextPages) {
        const QString text = typed.texts.value(p.tag);
        const std::optional<QByteArray> bytes = cp1251::fromUnicode(text);
        encoded.refusal = refusalOf(entrytext::textPageCaption(p.tag), text, bytes);
        if (!encoded.refusal.isEmpty()) {
            encoded.refusedTag = p.tag;
            return encoded;
        }
        encoded.texts.insert(p.tag, bytes->split('\n'));
    }
    return encoded;
}

WorkSaver::WorkSaver(Services &services, Writer writer, DestinationChooser chooser, CdWriter cdWriter)
    : m_services(services), m_write(std::move(writer)), m_chooseDestination(std::move(chooser)),
      m_writeToCd(std::move(cdWriter))
{}

void WorkSaver::setDestination(DestinationChooser chooser, CdWriter cdWriter)
{
    m_chooseDestination = std::move(chooser);
    m_writeToCd = std::move(cdWriter);
}

bool WorkSaver::write(const QString &target, const WorkRecord &record)
{
    const WriteOutcome outcome = m_write(target, record);
    if (!outcome.ok) {
        m_services.prompter.error(QStringLiteral("Произошла ошибка при создании базы данных")
                                  + (outcome.error.isEmpty() ? QString() : QStringLiteral("\n\n") + outcome.error));
        return false;
    }
    if (!outcome.skipped.isEmpty())
        m_services.prompter.information(entrytext::kNotStored + outcome.skipped.join(QLatin1Char('\n')));
    return true;
}

void WorkSaver::save(const QString &saveTarget, const WorkRecord &record)
{
    if (!saveTarget.isEmpty()) {
        if (!QFileInfo::exists(saveTarget)) {
            // A new file named by the caller: the coordinator's program files the work
            // once the window closes.
            if (write(saveTarget, record))
                m_services.prompter.information(entrytext::kSavedForHandOver);
            return;
        }
        if (m_services.prompter.question(QStringLiteral("Сохранить в прежний файл?"))) {
            // Written in place through a save file: the old work stays whole until the
            // new one is complete, and its stored documents are read from it meanwhile.
            write(saveTarget, record);
            return;
        }
    }
    saveToDestination(record);
}

void WorkSaver::saveToDestination(const WorkRecord &record)
{
    const std::optional<SaveDestination> destination = m_chooseDestination ? m_chooseDestination() : std::nullopt;
    if (!destination)
        return;
    const QString name = freeDataFileName(destination->folder);
    if (!destination->cd) {
        write(withSlash(destination->folder) + name, record);
        return;
    }
    QString staged;
    try {
        staged = TempFolder() + name;
    } catch (const Error &e) {
        m_services.prompter.error(e.message());
        return;
    }
    // write has said what went wrong; the disc is not asked for a file that is not there.
    if (!write(staged, record))
        return;
    QString reason;
    const bool started = m_writeToCd && m_writeToCd({staged}, &reason);
    // The writer keeps its own copy once a write has started.
    QFile::remove(staged);
    if (!started)
        m_services.prompter.error(cdFailureMessage(reason));
}

} // namespace lumo
