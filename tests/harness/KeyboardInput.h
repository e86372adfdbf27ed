#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace harness {

// Types the text as keystrokes, each character a Unicode key pressed and released, into whatever window has the
// keyboard focus (of any process), and dispatches the resulting messages of this thread.
void TypeText(const std::string& text);

// Presses and releases a key (VK_TAB, VK_RETURN, ...) as TypeText does.
void PressKey(WORD virtualKey);

// Presses the keys together (virtual-key codes, e.g. VK_MENU and 'F' for Alt+F), then releases them in reverse
// order, into whatever window has the keyboard focus; dispatches nothing, so that the caller waits for what it expects.
void PressKeys(std::initializer_list<WORD> keys);

} // namespace harness
