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
// window closes through "&Продолжить". A work that cannot be read is passed over; an
// error of the word processor ends the export. What was typed so far is still handed to
// the user, and one message at the end tells what was written.
//
// When the template window closed through "Экспорт в PDF", the works go into a PDF
// instead, written to a file the user chooses and then opened.
void ExportToWord(Services &services, TfrmTemplates &templates, const QStringList &files,
                  const std::optional<QByteArray> &heading = std::nullopt);
// That one message: the document (empty when none was written to a file), how many of
// the works it holds, which could not be read, the errors; the question to open the
// document's folder when there is one.
void reportExport(Services &services, const QString &document, int written, int total, const QStringList &unreadable,
                  const QStringList &errors);

// "Люмо — экспорт YYYY-MM-DD.pdf" in the user's documents folder.
QString defaultPdfPath(const QDate &date);

} // namespace lumo
