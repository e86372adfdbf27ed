/*
 * Turns window handles and client rectangles into screen rectangles, picks points in them, and
 * tells whether a given window really lies under such a point.
 */
#include "ScreenPoints.h"

#include <algorithm>

namespace settingsprobe {

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool IsOver(POINT at, HWND window) {
    HWND under = WindowFromPoint(at);
    // A button inside a popup counts as the popup, but not the other way round.
    return under == window || IsChild(window, under);
}

RECT WindowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT ClientRectOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT OnScreen(HWND window, RECT client) {
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

POINT PointIn(const RECT& r, unsigned u, unsigned v, int margin) {
    const int width = std::max(1L, r.right - r.left - 2 * margin);
    const int height = std::max(1L, r.bottom - r.top - 2 * margin);
    // For a width of 100 and margin 2, u = 65535 gives 96 * 65535 / 65536 = 95, so the offset is
    // 97, still inside.
    return POINT{r.left + margin + static_cast<int>(static_cast<unsigned long long>(u % 65536) * width / 65536),
                 r.top + margin + static_cast<int>(static_cast<unsigned long long>(v % 65536) * height / 65536)};
}

} // namespace settingsprobe
