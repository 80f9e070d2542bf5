#pragma once

#include "widgets/bannerpanel.h"

namespace lumo {

// The banner on top of the coordinator's and the pupil's main windows: logo, year,
// the program's title and the credit link.
class ProgramBanner : public BannerPanel
{
    Q_OBJECT
public:
    explicit ProgramBanner(int height, QWidget *parent = nullptr);

signals:
    void creditClicked();
};

} // namespace lumo
