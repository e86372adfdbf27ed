#pragma once

#include <windows.h>

namespace harness {

// Moves the pointer to a screen position. When a window of this thread is there (or holds the capture), it waits
// until the thread has taken the move from its queue and dispatches what follows from it (leave and enter
// notifications), so that the move has taken effect on return. A move onto another program's window reaches no
// window of this thread: the caller waits for what it expects of that program, also before it moves on, since that
// program may take the input only later and look at the pointer where it is by then.
void MovePointer(POINT screenPosition);

// Moves the pointer to a screen position and presses and releases the left button there, both carrying the position
// as a physical click does; like MovePointer, it waits until a window of this thread has taken the release, when one
// is there.
void ClickAt(POINT screenPosition);

// Dispatches messages until the double-click time since the last ClickAt has run out, so that the next click is one
// of its own rather than the second of a double click.
void WaitOutDoubleClick();

// The screen position of a point given in a window's client coordinates.
POINT ClientToScreenPoint(HWND window, int x, int y);

} // namespace harness
