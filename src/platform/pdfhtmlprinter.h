#pragma once

#include "platform/htmlprinter.h"

#include <QStringList>

namespace lumo {

// Prints straight into a PDF file, without a dialog: what the tests print with.
class PdfHtmlPrinter : public HtmlPrinter
{
public:
    explicit PdfHtmlPrinter(QString pdfPath) : m_pdfPath(std::move(pdfPath)) {}

    Result print(QWidget *owner, const QString &pagePath) override;

    const QString &pdfPath() const { return m_pdfPath; }
    // The pages printed so far, one entry per call.
    const QStringList &printedPages() const { return m_printed; }

private:
    QString m_pdfPath;
    QStringList m_printed;
};

} // namespace lumo
