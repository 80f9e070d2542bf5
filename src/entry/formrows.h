#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

namespace lumo {

// One field of a record dialog: its label above it and, when given, a grey example
// line under it.
void addFieldRow(QBoxLayout *layout, const QString &label, QWidget *field, const QString &example = QString());

// A heading in a larger bold font.
QLabel *makeHeading(const QString &text, QWidget *parent = nullptr);

} // namespace lumo
