#include "ShownMessageBox.h"

#include "harness/MessagePump.h"
#include "harness/ScreenCapture.h"

#include <vector>

namespace {

// The static control that holds a message box's text.
constexpr int MessageBoxTextId = 0xFFFF;

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    char text[4096] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
    reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

// Bright red with little green and blue, as the error icon's disc is drawn; the warning icon is yellow and the
// information icon blue.
bool IsIconRed(COLORREF color) {
    return GetRValue(color) >= 160 && GetGValue(color) <= 96 && GetBValue(color) <= 96;
}

double RedShareOfIcon(HWND box) {
    std::vector<HWND> children;
    EnumChildWindows(box, &CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        if (ClassOf(child) != "Static" || (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON ||
            !IsWindowVisible(child))
            continue;
        RECT bounds;
        GetWindowRect(child, &bounds);
        harness::Capture icon = harness::CaptureScreen(bounds);
        const int pixels = icon.Width() * icon.Height();
        int red = 0;
        for (int y = 0; y < icon.Height(); ++y)
            for (int x = 0; x < icon.Width(); ++x)
                red += IsIconRed(icon.PixelAt(x, y));
        return pixels ? static_cast<double>(red) / pixels : 0;
    }
    return 0;
}

} // namespace

ShownMessageBox ReadMessageBox(HWND box) {
    ShownMessageBox shown;
    shown.Caption = TextOf(box);
    shown.Text = TextOf(GetDlgItem(box, MessageBoxTextId));
    // The box may still be drawing itself.
    harness::PumpUntil([&] { return (shown.IconRedShare = RedShareOfIcon(box)) > 0; });
    return shown;
}
