/*
 * Turns a target point into a run of cursor jumps and a button press, waiting through
 * FSettings.Settle after each of them.
 */
#include "Pointer.h"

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
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
    ++FClicks;
}

void Pointer::Button(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (SendInput(1, &input, sizeof input) != 1)
        throw ProbeFailure("SendInput refused a button event");
    FSettings.Settle();
}

} // namespace settingsprobe
