#pragma once

#include <windows.h>

namespace harness {

// Conditions on windows of this program or of another one, for PumpUntil.

// Whether the window is visible and neither it nor any window inside it still has something to paint.
bool Painted(HWND window);

// Whether the window is the foreground window and its thread has put the keyboard focus into it, so that keys
// pressed now go there.
bool HasKeyboardFocus(HWND window);

// The popup menu (window class "#32768") that is open on the screen, or nullptr.
HWND OpenMenu();

} // namespace harness
