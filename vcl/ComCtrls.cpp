#include "ComCtrls.h"

#include <commctrl.h>

namespace vcl {

namespace {
void RegisterCommonControls() {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
}
} // namespace

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
    SetCustomPaint(false);
    ExcludeStyle(csCaptureMouse | csClickEvents);
    SetBoundsFields(0, 0, 185, 19);
    SetColor(clBtnFace);
}

void TStatusBar::CreateParams(TCreateParams& params) {
    RegisterCommonControls();
    TWinControl::CreateParams(params);
    params.WinClassName = STATUSCLASSNAMEA;
    params.SubclassSystemClass = true;
    // Our bounds, not the system's place along the parent's bottom edge.
    params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (SizeGrip)
        params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::HandleCreated() {
    ShowPanel();
}

void TStatusBar::SetSimpleText(const std::string& text) {
    if (text == FSimpleText)
        return;
    FSimpleText = text;
    ShowPanel();
}

void TStatusBar::SetPanelBevel(bool value) {
    if (value == FPanelBevel)
        return;
    FPanelBevel = value;
    ShowPanel();
}

void TStatusBar::ShowPanel() {
    if (!FHandle)
        return;
    int right = -1;
    SendMessageA(FHandle, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&right));
    SendMessageA(FHandle, SB_SETTEXTA, 0 | (FPanelBevel ? 0 : SBT_NOBORDERS),
                 reinterpret_cast<LPARAM>(FSimpleText.c_str()));
}

} // namespace vcl
