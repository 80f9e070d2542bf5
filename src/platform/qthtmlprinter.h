#pragma once

#include "platform/htmlprinter.h"

#include <QByteArray>

class QPrinter;

namespace lumo {

// The print dialog of Qt (CUPS printers and printing to a PDF file).
class QtHtmlPrinter : public HtmlPrinter
{
public:
    Result print(QWidget *owner, const QString &pagePath) override;

    // Lays the page out on the printer's page and prints it page by page, with nothing
    // added around it. False with a message when the printer cannot start.
    static bool printPage(const QByteArray &cp1251Html, QPrinter &printer, QString *message);
    // The page file's bytes; a Russian message naming the file when it cannot be read.
    static bool readPage(const QString &pagePath, QByteArray &bytes, QString *message);
};

} // namespace lumo
