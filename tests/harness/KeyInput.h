#pragma once

#include <windows.h>

namespace harness {

// A key pressed and released in this thread's window that has the keyboard focus, as the keyboard delivers it, and
// handled by the application's own dispatch (which makes Enter, Esc and Tab dialog keys) before it returns. Keys for
// another program's window are PressKeys (KeyboardInput.h).
void TypeKey(WORD key);

} // namespace harness
