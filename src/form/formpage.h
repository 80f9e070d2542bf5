#pragma once

#include <QByteArray>
#include <QString>

namespace lumo {

inline const QString kFormPageName = QStringLiteral("Signup.html");

// The browser form: one self-contained HTML page (UTF-8) that carries the configuration
// given (the bytes a written module carries), the code page table, the data-entry
// program's texts and rules, and writes the program's work file as a download.
QByteArray formPage(const QByteArray &configBytes);

// Writes the page with the current configuration to target, whole or not at all.
// Throws IoError naming the file.
void writeFormPage(const QString &target);

} // namespace lumo
