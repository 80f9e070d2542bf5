#pragma once

#include "viewer/tfrmviewsheet.h"

namespace lumo {

// Shows a school information file (level s).
class TfrmViewSchool : public TfrmViewSheet
{
    Q_OBJECT
public:
    explicit TfrmViewSchool(QWidget *parent = nullptr);
};

} // namespace lumo
