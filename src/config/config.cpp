#include "config/config.h"

#include "config/builtin.h"
#include "config/datafolder.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"

#include <QFile>
#include <QFileInfo>

namespace lumo {

QByteArray currentConfigBytes()
{
    const QString path = DataFilePath(kConfigFileName);
    if (QFileInfo(path).isFile()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw IoError::cannotOpen(QFileInfo(f).absoluteFilePath());
        QByteArray bytes = f.readAll();
        // A read that stops half way must not pass for a shorter configuration.
        if (f.error() != QFileDevice::NoError)
            throw IoError::cannotRead(QFileInfo(f).absoluteFilePath());
        return bytes;
    }
    return builtinConfigBytes();
}

ConfigLines ConfigLinesFromBytes(const QByteArray &bytes)
{
    return splitLinesAnyBreak(bytes);
}

std::optional<ConfigLines> LoadConfig()
{
    ConfigLines lines = ConfigLinesFromBytes(currentConfigBytes());
    if (lines.isEmpty())
        return std::nullopt;
    return lines;
}

QString configMissingMessage()
{
    return QStringLiteral("Несконфигурированная программа, обратитесь к разработчику.\n\n"
                          "Возможно ваша программа не является подлинной, или просто повреждена.");
}

Lines GroupChoices(const ConfigLines &config)
{
    Lines out;
    out.append(cp1251::fromUnicode(QStringLiteral("Все;Показать участников всех возрастных групп")).value());
    const std::optional<Lines> groups = ReadTag(config, "groups");
    if (!groups)
        return out;
    for (int n = 1;; ++n) {
        const std::optional<Lines> group = ReadTag(*groups, "group" + QByteArray::number(n));
        if (!group)
            break;
        const std::optional<Lines> caption = ReadTag(*group, "caption");
        if (!caption || caption->isEmpty())
            continue;
        // A group without a description line still shows its caption.
        out.append(caption->first() + ';' + firstLine(ReadTag(*group, "description")));
    }
    return out;
}

std::optional<Lines> SymposiumPart(const ConfigLines &config, const QByteArray &tag)
{
    const TagRange outer = FindTag(config, kWholeText, "symposyoms");
    if (!outer.found())
        return std::nullopt;
    return ReadTag(config, tag, outer);
}

QByteArray SectionCaption(const ConfigLines &config, const QByteArray &code)
{
    const QByteArray c = cp1251::trimBlanks(code);
    if (c.isEmpty())
        return {};
    bool digitsOnly = true;
    for (char ch : c)
        if (ch < '0' || ch > '9')
            digitsOnly = false;
    const std::optional<Lines> list = SymposiumPart(config, digitsOnly ? "symposyoms" : "sections");
    if (!list)
        return {};
    const QByteArray prefix = '[' + c + ']';
    for (const QByteArray &line : *list) {
        if (cp1251::trimBlanks(line).startsWith(prefix)) {
            const qsizetype close = line.indexOf(']');
            return line.mid(close + 1);
        }
    }
    return {};
}

bool IsDirection(const ConfigLines &config, const QByteArray &code)
{
    const std::optional<Lines> direction = SymposiumPart(config, "direction");
    if (!direction)
        return false;
    const QByteArray wanted = cp1251::toLower(code);
    for (const QByteArray &line : *direction)
        if (cp1251::toLower(line) == wanted)
            return true;
    return false;
}

QByteArray SectionHeading(const ConfigLines &config, const QByteArray &code, bool withCode)
{
    const QByteArray caption = SectionCaption(config, code);
    if (withCode && !IsDirection(config, code))
        return '(' + code + ") " + caption;
    return caption;
}

} // namespace lumo
