#include "RadioPanel.h"

namespace setupctrls {

using namespace vcl;

TRadioPanel::TRadioPanel(TComponent* owner) : TCustomPanel(owner) {
    SetAnchors(akLeft | akTop);
    FFinalAnchors = akLeft | akTop;
    FAdopted = false;
    // A designer would otherwise give a new panel its name as caption; the panel's caption stays empty.
    ExcludeStyle(csSetCaption);
    RadioEnabled = false;
    SetBevelOuter(TBevelCut::bvNone);
    SetHeight(100);
    SetWidth(194);
    MemoHeight = 58;
    SetVisible(false);
    FDesignHidden = false;
}

void TRadioPanel::SetFinalAnchors(unsigned anchors) {
    if (FAdopted)
        SetAnchors(anchors);
    FFinalAnchors = anchors;
}

void TRadioPanel::Paint() {
    if (IsDesigning() && !FDesignHidden) {
        SetVisible(false);
        FDesignHidden = true;
    }
    TCustomPanel::Paint();
}

} // namespace setupctrls
