/*
 * Hands out byte blocks linked into the program, each bounded by a begin and an end symbol, as
 * arrays that point at them.
 */
#include "config/builtin.h"

extern "C" {
extern const char lumo_embed_config_begin[];
extern const char lumo_embed_config_end[];
extern const char lumo_embed_helpschool_begin[];
extern const char lumo_embed_helpschool_end[];
extern const char lumo_embed_helpchild_begin[];
extern const char lumo_embed_helpchild_end[];
}

namespace lumo {
namespace {
QByteArray span(const char *b, const char *e)
{
    // fromRawData takes no copy, which holds because the linked bytes stay in place for the whole
    // run.
    return QByteArray::fromRawData(b, qsizetype(e - b));
}
} // namespace

QByteArray builtinConfigBytes()
{
    return span(lumo_embed_config_begin, lumo_embed_config_end);
}

QByteArray builtinHelp(const QString &topic)
{
    // Upper-casing makes "School" and "SCHOOL" the same topic.
    const QString t = topic.toUpper();
    if (t == QLatin1String("SCHOOL"))
        return span(lumo_embed_helpschool_begin, lumo_embed_helpschool_end);
    if (t == QLatin1String("CHILD"))
        return span(lumo_embed_helpchild_begin, lumo_embed_helpchild_end);
    return {};
}

} // namespace lumo
