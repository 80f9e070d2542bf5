#pragma once

#include <QList>
#include <QString>

namespace lumo {

// One removable drive: the folder its file system is reached at, and its name as a
// person knows it.
struct RemovableDrive
{
    QString root; // ends with a separator
    QString name;
};

class RemovableDrives
{
public:
    virtual ~RemovableDrives() = default;
    // The removable drives present now, ordered by root, letter case ignored.
    virtual QList<RemovableDrive> list() const = 0;
};

} // namespace lumo
