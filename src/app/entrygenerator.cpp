#include "app/entrygenerator.h"

#include "modules/modules.h"
#include "destination/tfrmchoosepath.h"
#include "destination/writetocd.h"
#include "form/formpage.h"
#include "platform/dialogrunner.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/tempfolder.h"

#include <QDialog>
#include <QTemporaryDir>

namespace lumo {
namespace {

const QString kCreateFailed = QStringLiteral("Произошла ошибка при создании программы");

} // namespace

EntryGenerator::EntryGenerator(TfrmChoosePath &dialog, Services &services)
    : m_dialog(dialog), m_services(services), m_prompter(services.prompter)
{
}

void EntryGenerator::generate()
{
    if (runDialog(m_services, m_dialog) != QDialog::Accepted)
        return;

    if (m_dialog.choice() != DestinationChoice::Cd) {
        try {
            if (!WriteModule(ModuleKind::Entry, m_dialog.DestinationPath() + programName())) {
                m_prompter.error(kCreateFailed);
                return;
            }
            // The browser form goes beside the program, for computers the program does not run on.
            writeFormPage(m_dialog.DestinationPath() + kFormPageName);
        } catch (const IoError &e) {
            m_prompter.error(e.message());
        }
        return;
    }

    // A folder of our own inside the shared temporary folder: a fixed name there could
    // be a link planted by another user, and the program would be written through it.
    QTemporaryDir own(TempFolder() + QStringLiteral("LumoSignup-XXXXXX"));
    if (!own.isValid()) {
        m_prompter.error(IoError::cannotWrite(TempFolder() + programName()).message());
        return;
    }
    const QString temp = own.filePath(programName());
    const QString page = own.filePath(kFormPageName);
    try {
        if (WriteModule(ModuleKind::Entry, temp))
            writeFormPage(page);
        else
            m_prompter.error(kCreateFailed);
    } catch (const IoError &e) {
        m_prompter.error(e.message());
        return;
    }
    QString reason;
    const bool started = WriteToCD(m_dialog.burner(), QStringList{temp, page}, &reason);
    // The recorder has its own copy once the write has started; the folder goes with
    // the temporary program in it.
    own.remove();
    if (!started) {
        m_prompter.error(cdFailureMessage(reason));
        return;
    }
    m_dialog.waitForBurn();
}

} // namespace lumo
