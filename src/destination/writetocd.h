#pragma once

#include <QString>
#include <QStringList>

namespace lumo {

class CdBurner;

// Hands the files to the recorder and starts the write; true when writing was started.
// Entries that name no file (a folder among them) are passed over.
bool WriteToCD(CdBurner *burner, const QStringList &files);
// "Ошибка при записи диска", followed by the recorder's reason when it gave one.
QString cdFailureMessage(const CdBurner *burner);

} // namespace lumo
