#pragma once

#include "platform/removabledrives.h"

namespace lumo {

// Mounted file systems of removable block devices: the mount table names the device,
// the block-device tree tells whether its disk is removable. Optical drives are left
// out, as the disc writer has them.
class MountsRemovableDrives : public RemovableDrives
{
public:
    explicit MountsRemovableDrives(QString mountsFile = QStringLiteral("/proc/self/mounts"),
                                   QString sysBlock = QStringLiteral("/sys/block"));

    QList<RemovableDrive> list() const override;

    // "\040" and the other octal escapes of the mount table.
    static QString decodeMountField(const QByteArray &field);

private:
    // The disk a device belongs to ("sdb" for "sdb1"); empty when unknown.
    QString diskOf(const QString &device) const;

    QString m_mountsFile;
    QString m_sysBlock;
};

} // namespace lumo
