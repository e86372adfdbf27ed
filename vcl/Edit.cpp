// The edits (TCustomEdit, TEdit): the system "EDIT" class, whose text outlives its window.
#include "StdCtrls.h"

#include "StdCtrlsText.h"

namespace vcl {

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetCustomPaint(false);
    ExcludeStyle(csCaptureMouse);
    SetTabStop(true);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.WinClassName = "EDIT";
    params.SubclassSystemClass = true;
    params.Style |= ES_LEFT;
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

std::string TCustomEdit::GetText() const {
    return FHandle ? WindowText(FHandle) : FText;
}

void TCustomEdit::SetText(const std::string& value) {
    // What the user typed counts as the current text, so that setting the old text again is not skipped.
    FText = GetText();
    TWinControl::SetText(value);
}

void TCustomEdit::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CN_COMMAND:
        if (HIWORD(message.WParam) == EN_CHANGE) {
            FText = WindowText(FHandle);
            if (OnChange)
                OnChange(this);
        }
        message.Result = 0;
        return;
    case WM_DESTROY:
        // The text outlives the window (a new parent makes a new one).
        FText = WindowText(FHandle);
        break;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {
    SetBoundsFields(0, 0, 121, 21);
}

void TEdit::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_AUTOHSCROLL;
}

} // namespace vcl
