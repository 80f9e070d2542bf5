#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lumo {

// The parts of an Office Open XML package, zipped in the order added (the content types
// part first, as readers expect).
class OoxmlPackage
{
public:
    void add(const QString &partName, const QByteArray &bytes);
    // The zip archive. Throws lumo::Error when the archive cannot be built.
    QByteArray zip() const;

private:
    struct Part
    {
        QString name;
        QByteArray bytes;
    };
    QList<Part> m_parts;
};

} // namespace lumo
