#include "harness/PointerInput.h"

#include "harness/MessagePump.h"

#include <stdexcept>

namespace harness {

namespace {

// Long enough for the display server to turn the input into window messages on this machine.
constexpr unsigned InputSettleMilliseconds = 50;

void SendButton(DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (SendInput(1, &input, sizeof input) != 1)
        throw std::runtime_error("SendInput failed");
}

} // namespace

void MovePointer(POINT screenPosition) {
    if (!SetCursorPos(screenPosition.x, screenPosition.y))
        throw std::runtime_error("SetCursorPos failed");
    PumpMessages(InputSettleMilliseconds);
}

void ClickAt(POINT screenPosition) {
    MovePointer(screenPosition);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    PumpMessages(InputSettleMilliseconds);
}

POINT ClientToScreenPoint(HWND window, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return point;
}

} // namespace harness
