#pragma once

#include <QString>

class QWidget;

namespace lumo {

// Prints an HTML page file (code page 1251, no character set declared) through the
// system's print dialog, without header, footer or page numbers.
class HtmlPrinter
{
public:
    enum class Outcome { Printed, Cancelled, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString message; // with Failed: what went wrong, in Russian
    };

    virtual ~HtmlPrinter() = default;
    // Returns when printing has ended or was cancelled.
    virtual Result print(QWidget *owner, const QString &pagePath) = 0;
};

} // namespace lumo
