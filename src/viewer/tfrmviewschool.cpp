#include "viewer/tfrmviewschool.h"

namespace lumo {

TfrmViewSchool::TfrmViewSchool(QWidget *parent)
    : TfrmViewSheet(QStringLiteral("Люмо - Просмотр учебного заведения"), QStringLiteral("TfrmViewSchool"), &SchoolSheet, parent)
{
}

} // namespace lumo
