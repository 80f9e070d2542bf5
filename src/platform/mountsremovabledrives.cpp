/*
 * Lists the mounted file systems that sit on removable disks. list() reads the mount table line by
 * line, resolves the device to its real name, has diskOf() find the disk that holds it, and keeps
 * the mount when the disk's "removable" file reads 1. Lines that fail a step are passed over
 * without an error, and an unreadable mount table gives an empty list. Nothing is cached, so a new
 * call sees the mounts of that moment.
 */
#include "platform/mountsremovabledrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>

namespace lumo {

MountsRemovableDrives::MountsRemovableDrives(QString mountsFile, QString sysBlock)
    : m_mountsFile(std::move(mountsFile)), m_sysBlock(std::move(sysBlock))
{
    // The other methods append names straight to this path, so it must end with a slash.
    if (!m_sysBlock.endsWith(QLatin1Char('/')))
        m_sysBlock += QLatin1Char('/');
}

QString MountsRemovableDrives::decodeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        // An escape needs three octal digits after the backslash, otherwise the backslash is kept
        // as it stands. "\040" becomes 32, a space.
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray oct = field.mid(i + 1, 3);
            const bool ok = std::all_of(oct.begin(), oct.end(), [](char d) { return d >= '0' && d <= '7'; });
            if (ok) {
                out.append(char(oct.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    // UTF-8 is decoded once the bytes are complete, because one letter may be spread over several
    // escapes.
    return QString::fromUtf8(out);
}

QString MountsRemovableDrives::diskOf(const QString &device) const
{
    // Such a name could lead out of the block-device folder or to a hidden entry.
    if (device.isEmpty() || device.contains(QLatin1Char('/')) || device.startsWith(QLatin1Char('.')))
        return {};
    if (QFileInfo(m_sysBlock + device).isDir())
        return device;
    // A partition is a folder inside its disk's folder.
    const QStringList disks = QDir(m_sysBlock).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // For "sdb1" the prefix test picks "sdb", and the folder sdb/sdb1 confirms it.
    for (const QString &disk : disks)
        if (device.startsWith(disk) && QFileInfo(m_sysBlock + disk + QLatin1Char('/') + device).isDir())
            return disk;
    return {};
}

QList<RemovableDrive> MountsRemovableDrives::list() const
{
    QList<RemovableDrive> drives;
    QFile mounts(m_mountsFile);
    if (!mounts.open(QIODevice::ReadOnly))
        return drives;
    QSet<QString> seen;
    const QList<QByteArray> lines = mounts.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Spaces inside a field are escaped in the table, so the split must come before decoding.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || !fields.at(0).startsWith("/dev/"))
            continue;
        const QByteArray type = fields.at(2);
        if (type == "iso9660" || type == "udf")
            continue;
        QString devicePath = decodeMountField(fields.at(0));
        // Links such as those under /dev/disk lead to the kernel's device name here. The result is
        // empty when the path does not exist, and the name from the table is then kept.
        const QString resolved = QFileInfo(devicePath).canonicalFilePath();
        if (!resolved.isEmpty())
            devicePath = resolved;
        const QString device = QFileInfo(devicePath).fileName();
        const QString disk = diskOf(device);
        if (disk.isEmpty() || disk.startsWith(QLatin1String("sr")))
            continue;
        QFile removable(m_sysBlock + disk + QStringLiteral("/removable"));
        if (!removable.open(QIODevice::ReadOnly) || removable.readAll().trimmed() != "1")
            continue;
        QString root = decodeMountField(fields.at(1));
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        // A folder can be mounted over more than once; the first accepted line stands for it.
        if (seen.contains(root))
            continue;
        seen.insert(root);
        const QString shown = root.size() > 1 ? root.chopped(1) : root;
        const QString label = QStorageInfo(root).name();
        drives.append({root, label.isEmpty() ? shown : label + QStringLiteral(" (") + shown + QLatin1Char(')')});
    }
    std::stable_sort(drives.begin(), drives.end(), [](const RemovableDrive &a, const RemovableDrive &b) {
        return a.root.compare(b.root, Qt::CaseInsensitive) < 0;
    });
    return drives;
}

} // namespace lumo
