#pragma once

#include "viewer/tfrmviewsheet.h"

namespace lumo {

// Shows a district office's file (level d).
class TfrmViewDistrict : public TfrmViewSheet
{
    Q_OBJECT
public:
    explicit TfrmViewDistrict(QWidget *parent = nullptr);
};

} // namespace lumo
