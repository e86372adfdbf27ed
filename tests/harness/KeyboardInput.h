#pragma once

#include <windows.h>

#include <string>

namespace harness {

// Types the text as keystrokes, each character a Unicode key pressed and released, into whatever window has the
// keyboard focus (of any process), and dispatches the resulting messages of this thread.
void TypeText(const std::string& text);

// Presses and releases a key (VK_TAB, VK_RETURN, ...) as TypeText does.
void PressKey(WORD virtualKey);

} // namespace harness
