#include "ComCtrls.h"

#include <commctrl.h>

#include <string>

namespace vcl {

namespace {
// The common controls library is loaded when the first status bar is made rather than with the program: loading it
// costs every start, and most windows never need it. It comes from the system (the manifest picks version 6), never
// from the program's or the current folder.
void RegisterCommonControls() {
    static const bool registered = [] {
        HMODULE library = LoadLibraryExA("comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        // Windows 7 without the update that brought the search flags refuses them.
        if (!library && GetLastError() == ERROR_INVALID_PARAMETER) {
            char system[MAX_PATH];
            const UINT length = GetSystemDirectoryA(system, MAX_PATH);
            if (length > 0 && length < MAX_PATH - 14)
                library = LoadLibraryA((std::string(system) + "\\comctl32.dll").c_str());
        }
        if (!library)
            return false;
        using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        auto init = reinterpret_cast<InitFunction>(
            reinterpret_cast<void (*)()>(GetProcAddress(library, "InitCommonControlsEx")));
        INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        return init && init(&classes) != FALSE;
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
    int right = -1;
    SendMessageA(FHandle, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&right));
    SendMessageA(FHandle, SB_SETTEXTA, 0 | (FPanelBevel ? 0 : SBT_NOBORDERS),
                 reinterpret_cast<LPARAM>(FSimpleText.c_str()));
}

} // namespace vcl
