// The radio button (TRadioButton): the system button; its group is its parent.
#include "StdCtrls.h"

namespace vcl {

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    SetCustomPaint(false);
    // The system button reports its own click (BN_CLICKED).
    ExcludeStyle(csCaptureMouse | csClickEvents);
    SetBoundsFields(0, 0, 113, 17);
    SetColor(clBtnFace);
    SetParentColor(true);
}

void TRadioButton::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.SubclassSystemClass = true;
    // Not the automatic kind: the checked state is ours, the window only shows it.
    params.Style |= BS_RADIOBUTTON;
}

void TRadioButton::HandleCreated() {
    SendMessageA(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool value) {
    if (value == FChecked)
        return;
    FChecked = value;
    if (FHandle)
        SendMessageA(FHandle, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!value)
        return;
    if (FParent) {
        for (int i = 0; i < FParent->ControlCount(); ++i) {
            auto* sibling = dynamic_cast<TRadioButton*>(FParent->Controls(i));
            if (sibling && sibling != this)
                sibling->SetChecked(false);
        }
    }
    Click();
}

void TRadioButton::WndProc(TMessage& message) {
    if (message.Msg == CN_COMMAND) {
        // A click, or the focus arriving on an unchecked button, checks it.
        if (HIWORD(message.WParam) == BN_CLICKED)
            SetChecked(true);
        message.Result = 0;
        return;
    }
    TWinControl::WndProc(message);
}

} // namespace vcl
