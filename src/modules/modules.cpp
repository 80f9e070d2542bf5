#include "modules/modules.h"

#include "config/carrier.h"
#include "config/config.h"
#include "store/errors.h"
#include "store/readfile.h"
#include "store/savefile.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
extern const char lumo_embed_pupil_begin[];
extern const char lumo_embed_pupil_end[];
extern const char lumo_embed_viewer_begin[];
extern const char lumo_embed_viewer_end[];
}

namespace lumo {

QString moduleFileName(ModuleKind kind)
{
    return kind == ModuleKind::Entry ? QStringLiteral("pupil.exe") : QStringLiteral("viewer.exe");
}

QByteArray builtinModuleImage(ModuleKind kind)
{
    if (kind == ModuleKind::Entry)
        return QByteArray::fromRawData(lumo_embed_pupil_begin, qsizetype(lumo_embed_pupil_end - lumo_embed_pupil_begin));
    return QByteArray::fromRawData(lumo_embed_viewer_begin, qsizetype(lumo_embed_viewer_end - lumo_embed_viewer_begin));
}

bool WriteModule(ModuleKind kind, const QString &target)
{
    QByteArray image;
    const QString local = moduleFileName(kind);
    if (QFileInfo(local).isFile()) {
        QFile src(local);
        if (!openRegularFile(src))
            throw IoError::cannotOpen(QFileInfo(local).absoluteFilePath());
        image = src.readAll();
    } else {
        image = builtinModuleImage(kind);
    }

    // Written through a save file: an interrupted write must not leave a broken module
    // behind, since a module beside the program is reused as long as it exists.
    const QByteArray plain = stripConfigTrailer(image);
    SaveFile out(target);
    // The update of the carried configuration: only a program image can take one.
    if (!isExecutableImage(plain)) {
        QFile::remove(target);
        return false;
    }
    const QByteArray trailer = withConfigTrailer(QByteArray(), currentConfigBytes());
    out.write(plain);
    out.write(trailer);
    out.commit();
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                      | QFileDevice::ExeOther | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace lumo
