#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace lumo {

// What the nomination window shows and takes: the diploma index, the points as typed
// and the youth jury's diploma.
struct NominationFields
{
    int diploma = 0;
    QString score = QStringLiteral("0");
    bool young = false;
};

// The nomination window's work without widgets: the fields it opens with, and its OK.
class NominationForm
{
public:
    NominationForm(QString baseFolder, QString workFile, QLocale locale = QLocale::system());

    // The stored nomination of the work, or the defaults when it has none.
    NominationFields initial() const;
    // Stores the fields as the work's nomination. Returns the message to show instead
    // when the points are no number (nothing is stored then). Throws IoError when
    // comments.ldx cannot be written.
    std::optional<QString> accept(const NominationFields &fields) const;

    static QString scoreNotNumberMessage();

private:
    QString m_baseFolder;
    QString m_workFile;
    QLocale m_locale;
};

} // namespace lumo
