/*
 * Drives the real pointer and, for windows of this thread, waits until the input has been taken
 * from the queue. A click first makes a full move, then decides afresh whether this thread will
 * see the release. For other windows only pending messages are dispatched. The time of the last
 * click is kept per thread, for spacing clicks apart.
 */
#include "harness/PointerInput.h"

#include "harness/MessagePump.h"

#include "PointerEvents.h"

#include <stdexcept>
#include <string>

namespace harness {

namespace {

thread_local ULONGLONG lastClick = 0;

// Whether pointer input at the position goes to a window of this thread.
bool ReachesThisThread(POINT screenPosition) {
    // A capture takes pointer input wherever the pointer is, so the window under it does not
    // matter then.
    if (GetCapture())
        return true;
    HWND window = WindowFromPoint(screenPosition);
    return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

bool IsPointerMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

std::string At(POINT position) {
    return std::to_string(position.x) + ", " + std::to_string(position.y);
}

void WaitUntilTaken(POINT screenPosition, bool (*isWanted)(UINT), const char* what) {
    auto wanted = [screenPosition, isWanted](const MSG& taken) {
        // Matching the position keeps an older move still in the queue from ending the wait.
        return isWanted(taken.message) && taken.pt.x == screenPosition.x && taken.pt.y == screenPosition.y;
    };
    if (!PumpUntilTaken(wanted))
        throw std::runtime_error(std::string("the ") + what + " at " + At(screenPosition) +
                                 " never reached the window there");
}

} // namespace

void MovePointer(POINT screenPosition) {
    if (!SetCursorPos(screenPosition.x, screenPosition.y))
        throw std::runtime_error("SetCursorPos failed");
    if (ReachesThisThread(screenPosition))
        WaitUntilTaken(screenPosition, &IsPointerMessage, "pointer move");
    else
        DispatchPending();
}

void ClickAt(POINT screenPosition) {
    MovePointer(screenPosition);
    // Asked again because handling the move may have changed the windows or the capture.
    const bool ours = ReachesThisThread(screenPosition);
    lastClick = GetTickCount64();
    // Press and release carry the position: the move taken above may already have been undone by a move that
    // another program's stale crossing events made.
    if (!probe::SendClickAt(screenPosition))
        throw std::runtime_error("SendInput failed");
    if (ours)
        WaitUntilTaken(
            screenPosition, [](UINT message) { return message == WM_LBUTTONUP || message == WM_NCLBUTTONUP; },
            "button release");
    else
        DispatchPending();
}

void WaitOutDoubleClick() {
    // With a double-click time of 500 and a click at 1000, this holds from 1501.
    PumpUntil([] { return GetTickCount64() - lastClick > GetDoubleClickTime(); });
}

POINT ClientToScreenPoint(HWND window, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return point;
}

} // namespace harness
