#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace harness {

// The keyboard as a user's, into whatever window has the keyboard focus (of any process). Both dispatch nothing, so
// that the caller waits for what it expects; a key for this thread's own windows, handled before it returns, is
// TypeKey (KeyInput.h).

// Types the text as keystrokes, each character a Unicode key pressed and released.
void TypeText(const std::string& text);

// Presses the keys together (virtual-key codes, e.g. VK_MENU and 'F' for Alt+F, or VK_TAB alone), then releases them
// in reverse order.
void PressKeys(std::initializer_list<WORD> keys);

} // namespace harness
