#include "PopupForm.h"

#include "BoardHighlight.h"

namespace setupctrls {

using namespace vcl;

TPopupForm::TPopupForm(TComponent* owner) : TForm(owner) {}

void TPopupForm::WMActivate(TMessage& message) {
    // The system's default still gives the window the keyboard focus, as any window expects when activated.
    DefaultHandler(message);
    if (FHighlight)
        FHighlight->SetPopupActive(LOWORD(message.WParam) != WA_INACTIVE, true);
    message.Result = 0;
}

void TPopupForm::CMMouseLeave(TMessage& message) {
    POINT pointer{};
    GetCursorPos(&pointer);
    TPoint relative{pointer.x - Left(), pointer.y - Top()};
    if (TRect{0, 0, Width(), Height()}.Contains(relative) || !FCloseOnLeave) {
        TForm::CMMouseLeave(message);
        return;
    }
    Close();
}

} // namespace setupctrls
