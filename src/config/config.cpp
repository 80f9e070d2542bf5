/*
 * Loads the conference configuration and answers questions about it: age groups, symposium and
 * section captions, direction codes. The bytes are split into code page 1251 lines, which the
 * lookups search by tag on each call; only a DirectionCodes object keeps a result. Symposium data
 * sits in nested tags and is reached through symposiumPart. The damage check uses the same lookups
 * and only produces a message.
 */
#include "config/config.h"

#include "config/builtin.h"
#include "config/datafolder.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/readfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace lumo {

QByteArray currentConfigBytes()
{
    const QFileInfo info(dataFilePath(kConfigFileName));
    // A pipe or device under the name is an unreadable file, not a reason to wait.
    if (info.isFile() || (info.exists() && !info.isDir()))
        return readWholeFile(info.absoluteFilePath());
    // Reached when nothing has that name, and also when a folder does.
    return builtinConfigBytes();
}

ConfigLines configLinesFromBytes(const QByteArray &bytes)
{
    return splitLinesAnyBreak(bytes);
}

std::optional<ConfigLines> LoadConfig()
{
    ConfigLines lines = configLinesFromBytes(currentConfigBytes());
    if (lines.isEmpty())
        return std::nullopt;
    return lines;
}

QString configMissingMessage()
{
    return QStringLiteral("Несконфигурированная программа, обратитесь к разработчику.\n\n"
                          "Возможно ваша программа не является подлинной, или просто повреждена.");
}

namespace {

// Text with bytes above 0x7F that all form UTF-8 sequences: code page 1251 Russian text
// practically never does (a capital letter, 0xC0-0xDF, would need a byte 0x80-0xBF next).
bool looksLikeUtf8(const QByteArray &bytes)
{
    // Stays false for pure ASCII, which reads the same in both encodings and so is not reported.
    bool multiByte = false;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        // Number of continuation bytes the lead byte calls for: 0xD0 gives 1, 0xE2 gives 2. A byte
        // that cannot lead, 0x80-0xC1 or above 0xF4, settles the answer as no.
        int follow = 0;
        if (b < 0x80)
            follow = 0;
        else if (b >= 0xC2 && b <= 0xDF)
            follow = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            follow = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            follow = 3;
        else
            return false;
        // A sequence cut off by the end of the text; the test also keeps the loop below inside the
        // array.
        if (i + follow >= n && follow > 0)
            return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(bytes.at(i + k)) & 0xC0) != 0x80)
                return false;
        multiByte = multiByte || follow > 0;
        i += follow + 1;
    }
    return multiByte;
}

} // namespace

QString configDamageText(const QByteArray &bytes)
{
    QStringList faults;
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    // The mark is itself a valid three-byte sequence, so it is skipped first; otherwise plain
    // ASCII behind it would count as UTF-8 text.
    if (looksLikeUtf8(mark ? bytes.mid(3) : bytes))
        faults << QStringLiteral("текст записан в кодировке UTF-8, а не Windows-1251");
    else if (mark)
        faults << QStringLiteral("в начале файла стоит метка порядка байтов UTF-8");
    const ConfigLines config = configLinesFromBytes(bytes);
    const std::optional<Lines> symposiums = symposiumPart(config, "symposyoms");
    if (!symposiums || symposiums->isEmpty())
        faults << QStringLiteral("нет списка симпозиумов");
    // Entry 0 is there even without groups, so it takes two entries to prove a group.
    if (GroupChoices(config).size() < 2)
        faults << QStringLiteral("нет ни одной возрастной группы");
    if (faults.isEmpty())
        return QString();
    return QStringLiteral("Файл %1 повреждён: %2.").arg(kConfigFileName, faults.join(QStringLiteral("; ")));
}

QString configDamageMessage()
{
    const QFileInfo info(kConfigFileName);
    if (!info.isFile())
        return QString();
    try {
        const QByteArray bytes = readWholeFile(info.absoluteFilePath());
        return bytes.isEmpty() ? QString() : configDamageText(bytes);
    } catch (const IoError &) {
        return QString();
    }
}

Lines GroupChoices(const ConfigLines &config)
{
    Lines out;
    out.append(cp1251::fromUnicode(QStringLiteral("Все;Показать участников всех возрастных групп")).value());
    const std::optional<Lines> groups = ReadTag(config, "groups");
    if (!groups)
        return out;
    // A missing number ends the list, while a group without a caption is only skipped: with group2
    // lacking one, group3 becomes entry 2, so an entry's position need not be its group number.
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

std::optional<Lines> symposiumPart(const ConfigLines &config, const QByteArray &tag)
{
    // The inner list has the same tag name as its container, so the container is found first and
    // the search goes on inside it.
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
    // Digits alone name a symposium: "3" is looked up in the symposium list, "3a" in the sections.
    bool digitsOnly = true;
    for (char ch : c)
        if (ch < '0' || ch > '9')
            digitsOnly = false;
    const std::optional<Lines> list = symposiumPart(config, digitsOnly ? "symposyoms" : "sections");
    if (!list)
        return {};
    // The closing bracket belongs to the prefix, so that "3" does not match a line starting
    // "[31]".
    const QByteArray prefix = '[' + c + ']';
    for (const QByteArray &line : *list) {
        if (cp1251::trimBlanks(line).startsWith(prefix)) {
            const qsizetype close = line.indexOf(']');
            return line.mid(close + 1);
        }
    }
    return {};
}

// Lines are lowered here and the asked code in contains, so both sides meet in the same form;
// blanks are not trimmed on either side.
DirectionCodes::DirectionCodes(const ConfigLines &config)
{
    if (const std::optional<Lines> direction = symposiumPart(config, "direction"))
        for (const QByteArray &line : *direction)
            m_codes.insert(cp1251::toLower(line));
}

bool DirectionCodes::contains(const QByteArray &code) const
{
    return m_codes.contains(cp1251::toLower(code));
}

bool isDirection(const ConfigLines &config, const QByteArray &code)
{
    return DirectionCodes(config).contains(code);
}

QByteArray SectionHeading(const ConfigLines &config, const QByteArray &code, bool withCode)
{
    const QByteArray caption = SectionCaption(config, code);
    if (withCode && !isDirection(config, code))
        return '(' + code + ") " + caption;
    return caption;
}

} // namespace lumo
