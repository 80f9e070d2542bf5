/*
 * Renders an HTML page file to an A4 PDF with the reading and drawing code of QtHtmlPrinter, so no
 * dialog is involved.
 */
#include "platform/pdfhtmlprinter.h"

#include "platform/qthtmlprinter.h"

#include <QPrinter>

namespace lumo {

HtmlPrinter::Result PdfHtmlPrinter::print(QWidget *, const QString &pagePath)
{
    Result result;
    QByteArray bytes;
    if (!QtHtmlPrinter::readPage(pagePath, bytes, &result.message))
        return result;
    // Noted before drawing: a page that fails to draw is listed, one that could not be read is
    // not.
    m_printed << pagePath;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdfPath);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    result.outcome = QtHtmlPrinter::printPage(bytes, printer, &result.message) ? Outcome::Printed : Outcome::Failed;
    return result;
}

} // namespace lumo
