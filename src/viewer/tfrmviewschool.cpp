/*
 * Gives the common sheet window its caption, its object name and the schoolSheet layout.
 */
#include "viewer/tfrmviewschool.h"

namespace lumo {

TfrmViewSchool::TfrmViewSchool(QWidget *parent)
    : TfrmViewSheet(QStringLiteral("Люмо - Просмотр учебного заведения"), QStringLiteral("TfrmViewSchool"),
                    &schoolSheet, parent)
{
}

} // namespace lumo
