/*
 * Wraps the system status bar as a control with a single part. Text and border are kept in fields
 * and sent by ShowPanel, on window creation and on change, so they can be set early and survive a
 * new window. The size grip is a creation style, hence RecreateWnd.
 */
#include "ComCtrls.h"

#include "SystemLibrary.h"

#include <commctrl.h>

namespace vcl {

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
    SetCustomPaint(false);
    ExcludeStyle(csCaptureMouse | csClickEvents);
    SetBoundsFields(0, 0, 185, 19);
    SetColor(clBtnFace);
}

void TStatusBar::CreateParams(TCreateParams& params) {
    RegisterCommonControls(ICC_BAR_CLASSES);
    TWinControl::CreateParams(params);
    params.WinClassName = STATUSCLASSNAMEA;
    params.SubclassSystemClass = true;
    // Our bounds, not the system's place along the parent's bottom edge.
    params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (FSizeGrip)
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

void TStatusBar::SetSizeGrip(bool value) {
    if (value == FSizeGrip)
        return;
    FSizeGrip = value;
    RecreateWnd();
}

void TStatusBar::ShowPanel() {
    if (!FHandle)
        return;
    // A right edge of -1 stretches the part to the window's edge at whatever width.
    int right = -1;
    SendMessageA(FHandle, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&right));
    // The WParam joins the part's index, 0, with the drawing flag.
    SendMessageA(FHandle, SB_SETTEXTA, 0 | (FPanelBevel ? 0 : SBT_NOBORDERS),
                 reinterpret_cast<LPARAM>(FSimpleText.c_str()));
}

} // namespace vcl
