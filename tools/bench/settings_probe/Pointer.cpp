#include "Pointer.h"

#include "PointerEvents.h"

namespace settingsprobe {

void Pointer::MoveTo(POINT target, int steps) {
    POINT from{};
    GetCursorPos(&from);
    for (int step = 1; step <= steps; ++step) {
        // Reckoned from the start point, so rounding does not add up: 10 to 20 in 3 steps gives
        // 13, 16, 20.
        const int x = from.x + (target.x - from.x) * step / steps;
        const int y = from.y + (target.y - from.y) * step / steps;
        SetCursorPos(x, y);
        ++FMoves;
        FSettings.Settle();
    }
}

void Pointer::Click(POINT target, int steps) {
    MoveTo(target, steps);
    Button(target, MOUSEEVENTF_LEFTDOWN);
    Button(target, MOUSEEVENTF_LEFTUP);
    ++FClicks;
}

void Pointer::Button(POINT target, DWORD flags) {
    // The event carries the target as a hand's click does: Settings may have moved the pointer back meanwhile, when
    // its X11 driver turned stale crossing events from a window it hid into a move.
    INPUT input = probe::PointerEventAt(target, flags);
    if (SendInput(1, &input, sizeof input) != 1)
        throw ProbeFailure("SendInput refused a button event");
    FSettings.Settle();
}

} // namespace settingsprobe
