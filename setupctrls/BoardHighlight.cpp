#include "BoardHighlight.h"

namespace setupctrls {

TBoardHighlight::TBoardHighlight(vcl::TComponent* owner) : vcl::TGraphicControl(owner) {}

void TBoardHighlight::CMMouseEnter(vcl::TMessage& message) {
    vcl::TGraphicControl::CMMouseEnter(message);
}

void TBoardHighlight::CMMouseLeave(vcl::TMessage& message) {
    vcl::TGraphicControl::CMMouseLeave(message);
}

} // namespace setupctrls
