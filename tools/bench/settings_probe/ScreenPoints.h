// Points and rectangles on the screen, for pointing at another program's windows.
#pragma once

#include <windows.h>

namespace settingsprobe {

POINT Centre(const RECT& r);
bool Contains(const RECT& r, POINT p);
// Whether the window under a screen point is this window or one inside it.
bool IsOver(POINT at, HWND window);
RECT WindowRect(HWND window);
RECT ClientRectOnScreen(HWND window);
// A rectangle of a window's client area, on the screen.
RECT OnScreen(HWND window, RECT client);
// A point inside r: u and v are fractions of its width and height in 1/65536.
POINT PointIn(const RECT& r, unsigned u, unsigned v, int margin = 2);

} // namespace settingsprobe
