// Pointer input as a physical mouse gives it: every event carries the screen position where it happens. A press or
// release sent without one lands wherever the system believes the pointer is when it takes the event, and under
// Wine that belief can still change after a move has been taken: a program's X11 driver may turn stale crossing
// events (from a window just hidden) into a move back to where the pointer was before.
#pragma once

#include <windows.h>

namespace probe {

// One mouse event at a screen position: the move there together with the given button flags (MOUSEEVENTF_LEFTDOWN,
// ...; none for a plain move), in the normalised coordinates of the virtual screen.
INPUT PointerEventAt(POINT screenPosition, DWORD buttonFlags);

// Presses and releases the left button at a screen position, both events carrying it, in one call to SendInput;
// returns whether the system took both.
bool SendClickAt(POINT screenPosition);

} // namespace probe
