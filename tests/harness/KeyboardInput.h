#pragma once

#include <windows.h>

#include <initializer_list>

namespace harness {

// Presses the keys together (virtual-key codes, e.g. VK_MENU and 'F' for Alt+F), then releases them in reverse
// order, as input to whichever window has the keyboard.
void PressKeys(std::initializer_list<WORD> keys);

} // namespace harness
