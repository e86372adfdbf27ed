#pragma once

#include <windows.h>

namespace harness {

// A key pressed and released in the window that has the keyboard focus, as the keyboard delivers it, and handled by
// the application's own dispatch (which makes Enter, Esc and Tab dialog keys) before it returns.
void TypeKey(WORD key);

} // namespace harness
