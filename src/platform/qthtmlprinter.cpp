/*
 * Prints an HTML page file by laying it out as a QTextDocument and drawing it page by page.
 * print() reads the file, lets the user set up the printer in a dialog, then passes both to
 * printPage(). The reading and drawing steps do not depend on the dialog, and PdfHtmlPrinter uses
 * them too. On failure they return false and leave the reason in message, if one was given.
 */
#include "platform/qthtmlprinter.h"

#include "platform/busycursor.h"
#include "store/cp1251.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace lumo {

bool QtHtmlPrinter::readPage(const QString &pagePath, QByteArray &bytes, QString *message)
{
    QFile file(pagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = QStringLiteral("Не удалось прочитать файл %1: %2").arg(QDir::toNativeSeparators(pagePath), file.errorString());
        return false;
    }
    // The bytes stay in code page 1251 here; printPage() decodes them.
    bytes = file.readAll();
    return true;
}

bool QtHtmlPrinter::printPage(const QByteArray &cp1251Html, QPrinter &printer, QString *message)
{
    QTextDocument doc;
    // Laid out in the printer's own units, so that fonts come out at their point sizes.
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setHtml(cp1251::toUnicode(cp1251Html));
    // Pages of the document are made as large as the area inside the margins, so its page breaks
    // fall at the sheet's edges. Measuring here, after the dialog, follows the paper chosen there.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF pageSize(page.width(), page.height());
    doc.setPageSize(pageSize);

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (message)
            *message = QStringLiteral("Не удалось начать печать на принтере «%1».").arg(printer.printerName());
        return false;
    }
    const int pages = doc.pageCount();
    for (int p = 0; p < pages; ++p) {
        // The painter starts on the first page, so a new one is asked for only from the second on.
        if (p > 0 && !printer.newPage()) {
            if (message)
                *message = QStringLiteral("Печать прервана на странице %1.").arg(p + 1);
            painter.end();
            return false;
        }
        painter.save();
        // The document is one tall strip. With pages 1000 units high, p = 2 covers 2000 to 3000
        // and is moved up by 2000 to the sheet's top.
        const QRectF clip(0, p * pageSize.height(), pageSize.width(), pageSize.height());
        painter.translate(0, -clip.top());
        doc.drawContents(&painter, clip);
        painter.restore();
    }
    painter.end();
    return true;
}

HtmlPrinter::Result QtHtmlPrinter::print(QWidget *owner, const QString &pagePath)
{
    Result result;
    QByteArray bytes;
    // Read before the dialog, so an unreadable file is reported without asking for a printer
    // first.
    if (!readPage(pagePath, bytes, &result.message))
        return result;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("Люмо"));
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    // printPage() draws the whole document, so the dialog must not offer a selection or a page
    // range.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) {
        result.outcome = Outcome::Cancelled;
        return result;
    }
    bool ok = false;
    {
        // The block keeps the cursor object to the printing itself, after the dialog has closed.
        const BusyCursor busy;
        ok = printPage(bytes, printer, &result.message);
    }
    result.outcome = ok ? Outcome::Printed : Outcome::Failed;
    return result;
}

} // namespace lumo
