#pragma once

#include <windows.h>

#include <string>

namespace harness {

// The static control that holds a message box's text.
constexpr int MessageBoxTextId = 0xFFFF;

// A window's text (up to 1023 characters).
std::string WindowText(HWND window);

// Whether the window is of the system's dialog class "#32770": a message box, a file dialog.
bool IsDialogBox(HWND window);

} // namespace harness
