/*
 * Gives the common sheet window its caption, its object name and the districtSheet layout.
 */
#include "viewer/tfrmviewdistrict.h"

namespace lumo {

TfrmViewDistrict::TfrmViewDistrict(QWidget *parent)
    : TfrmViewSheet(QStringLiteral("Люмо - Просмотр районного отделения"), QStringLiteral("TfrmViewDistrict"),
                    &districtSheet, parent)
{
}

} // namespace lumo
