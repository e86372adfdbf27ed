// The push button (TButton): the system button, which owns its click and takes Enter and Esc for its form.
#include "StdCtrls.h"

namespace vcl {

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetCustomPaint(false);
    // The system button captures the pointer and reports its own click (BN_CLICKED).
    ExcludeStyle(csCaptureMouse | csClickEvents);
    SetBoundsFields(0, 0, 75, 25);
    SetColor(clBtnFace);
    SetTabStop(true);
}

void TButton::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.SubclassSystemClass = true;
    params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool value) {
    if (value == FDefault)
        return;
    FDefault = value;
    if (FHandle)
        SendMessageA(FHandle, BM_SETSTYLE, value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click() {
    if (ModalResult != mrNone) {
        if (TCustomForm* form = GetParentForm(this))
            form->SetModalResult(ModalResult);
    }
    TWinControl::Click();
}

bool TButton::TakesDialogKey(WPARAM key) {
    if (!IsShowing() || !Enabled())
        return false;
    if (key == VK_ESCAPE)
        return FCancel;
    if (key != VK_RETURN)
        return false;
    if (Focused())
        return true;
    // A focused button takes Enter in place of the default one.
    return FDefault && !dynamic_cast<TButton*>(FindControl(GetFocus()));
}

void TButton::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CN_COMMAND:
        if (HIWORD(message.WParam) == BN_CLICKED)
            Click();
        message.Result = 0;
        return;
    case CM_DIALOGKEY:
        message.Result = TakesDialogKey(message.WParam) ? 1 : 0;
        if (message.Result)
            Click();
        return;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

} // namespace vcl
