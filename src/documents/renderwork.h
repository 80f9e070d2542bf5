#pragma once

#include <QByteArray>
#include <QString>

namespace lumo {

class WordProcessor;

// Plays a template once for one work into the word processor's open document.
// templateText: code page 1251 bytes, lines separated by CR LF. The work file is read
// once per call; the school information is found through its path. Throws IoError when
// the work file cannot be read, and passes on whatever the word processor throws; what
// was typed before stays in the document.
void RenderWork(const QString &workPath, const QByteArray &templateText, WordProcessor &processor);

} // namespace lumo
