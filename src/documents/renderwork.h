#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace lumo {

class WordProcessor;

// Plays a template once for one work into the word processor's open document.
// templateText: code page 1251 bytes, lines separated by CR LF. The work file is read
// once per call; the school information is found through its path. Throws IoError when
// the work file cannot be read, and passes on whatever the word processor throws; what
// was typed before stays in the document.
void RenderWork(const QString &workPath, const QByteArray &templateText, WordProcessor &processor);

// A work read for rendering, so that many can be read on the work threads and played
// one by one afterwards. Reading throws IoError as RenderWork does.
class PreparedWork
{
public:
    explicit PreparedWork(const QString &workPath);
    const QString &path() const { return m_path; }

private:
    friend void RenderWork(const PreparedWork &work, const QByteArray &templateText, WordProcessor &processor);
    struct Values;
    QString m_path;
    std::shared_ptr<const Values> m_values;
};
// The same as RenderWork on the path, without reading the work again.
void RenderWork(const PreparedWork &work, const QByteArray &templateText, WordProcessor &processor);

// RenderWork for each file in order, the works read ahead on the work threads; a work
// that cannot be read stops the run where a one-by-one loop would have stopped, with
// the works before it typed. With unreadable given, such a work is passed over instead
// and its path added there. Returns the number of works typed.
int renderWorks(const QStringList &files, const QByteArray &templateText, WordProcessor &processor,
                QStringList *unreadable = nullptr);

// Every tag word of the template language as it is written ("<жирный>", "<шрифт=12>",
// the fields of <участник> and <руководитель>), in alphabetical order.
QStringList templateTagWords();

} // namespace lumo
