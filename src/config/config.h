#pragma once

#include "store/tagged.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>

namespace lumo {

// The conference structure as lines of code page 1251 text.
using ConfigLines = Lines;

inline const QString kConfigFileName = QStringLiteral("config.txt");

// The configuration bytes as they stand now: config.txt (dataFilePath) when
// it exists (read whole, unchecked), else the built-in text. Throws IoError when an
// existing config.txt cannot be read.
QByteArray currentConfigBytes();

// A fresh configuration; none when it holds no line (the caller ends the program with
// configMissingMessage()).
std::optional<ConfigLines> LoadConfig();
// Lines of a configuration text: breaks at CR LF, LF and a lone CR.
ConfigLines configLinesFromBytes(const QByteArray &bytes);
QString configMissingMessage();

// What is plainly wrong with a configuration text that loads (a UTF-8 byte-order mark or
// UTF-8 text, no symposium list, no age group), as one message naming config.txt; empty
// when nothing is. The program goes on with such a file as before.
QString configDamageText(const QByteArray &bytes);
// configDamageText of config.txt in the working directory; empty when there is none
// (the built-in copy is sound) or it cannot be read (its readers report that).
QString configDamageMessage();

// Entry 0 "Все;Показать участников всех возрастных групп", then caption;description of
// group1, group2, ... up to the first missing group number.
Lines GroupChoices(const ConfigLines &config);

// The "direction" list read once, for callers that ask about many codes.
class DirectionCodes
{
public:
    explicit DirectionCodes(const ConfigLines &config);
    bool contains(const QByteArray &code) const;

private:
    QSet<QByteArray> m_codes;
};

// Caption of a symposium number or a section code; empty when unknown.
QByteArray SectionCaption(const ConfigLines &config, const QByteArray &code);
// The caption as documents show it: with withCode set and the code not a "direction",
// "(code) caption"; else the caption alone.
QByteArray SectionHeading(const ConfigLines &config, const QByteArray &code, bool withCode);
// Whether the code is listed under "direction" (whole line, letter case ignored).
bool isDirection(const ConfigLines &config, const QByteArray &code);

// Lines of a tag nested inside the outer "symposyoms" container (symposyoms, sections,
// descriptions, standart_theme, noteacher, direction).
std::optional<Lines> symposiumPart(const ConfigLines &config, const QByteArray &tag);

} // namespace lumo
