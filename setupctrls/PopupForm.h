// The small tool window that a highlight circle opens to explain its part of the board.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace setupctrls {

class TBoardHighlight;

// Built by the circle's ShowPopup, empty until then; closing it only hides it. It reports its activation to the
// circle and closes itself when the pointer leaves it while it is held open by the pointer.
class TPopupForm : public vcl::TForm {
public:
    explicit TPopupForm(vcl::TComponent* owner);
    const char* ClassName() const override { return "TPopupForm"; }

    vcl::TStatusBar* PopupStatus = nullptr;
    // The circle whose ShowPopup made the window.
    TBoardHighlight* Highlight() const { return FHighlight; }
    // Set while the pointer went from the circle into the window: leaving the window then closes it.
    bool CloseOnLeave() const { return FCloseOnLeave; }

protected:
    // Replaces the forms' usual activation answer: the circle and its group show the hot look while active.
    void WMActivate(vcl::TMessage& message) override;
    // Reached from the window itself and, through the controls' standard forwarding, from every control in it.
    void CMMouseLeave(vcl::TMessage& message) override;

private:
    friend class TBoardHighlight;
    TBoardHighlight* FHighlight = nullptr;
    bool FCloseOnLeave = false;
};

} // namespace setupctrls
