// The round highlight circle that sits over one part of the board photograph.
#pragma once

#include "vcl/Controls.h"

namespace setupctrls {

class TBoardImage;

// A windowless circle on a TBoardImage. The board image's tour drives it through its pointer handling and click.
class TBoardHighlight : public vcl::TGraphicControl {
public:
    explicit TBoardHighlight(vcl::TComponent* owner);
    const char* ClassName() const override { return "TBoardHighlight"; }

protected:
    friend class TBoardImage;
    void CMMouseEnter(vcl::TMessage& message) override;
    void CMMouseLeave(vcl::TMessage& message) override;
};

} // namespace setupctrls
