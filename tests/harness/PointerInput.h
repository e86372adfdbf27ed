#pragma once

#include <windows.h>

namespace harness {

// Moves the pointer to a screen position and dispatches the resulting messages (WM_MOUSEMOVE, leave and enter
// notifications) before returning.
void MovePointer(POINT screenPosition);

// Moves the pointer to a screen position and presses and releases the left button there, dispatching the messages.
void ClickAt(POINT screenPosition);

// The screen position of a point given in a window's client coordinates.
POINT ClientToScreenPoint(HWND window, int x, int y);

} // namespace harness
