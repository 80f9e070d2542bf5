#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumo {

struct Services;
class TfrmTemplates;

// The export behind "Экспорт" and "В Word": asks for the template, starts the word
// processor with a new visible document, types the heading in bold when there is one
// (cp1251), and plays the template for each file in the order given (the caller passes
// its selected rows top to bottom, or all rows). Nothing happens unless the template
// window closes through "&Продолжить". An error ends the export with its text in an
// error box; what was typed so far is still handed to the user.
//
// When the template window closed through "Экспорт в PDF", the works go into a PDF
// instead, written to a file the user chooses and then opened.
void ExportToWord(Services &services, TfrmTemplates &templates, const QStringList &files,
                  const std::optional<QByteArray> &heading = std::nullopt);

// "Люмо — экспорт YYYY-MM-DD.pdf" in the user's documents folder.
QString DefaultPdfPath(const QDate &date);

} // namespace lumo
