/*
 * Keeps the application's message loop turning until a condition holds or the time runs out.
 */
#include "harness/ApplicationLoop.h"

#include "vcl/Forms.h"

#include <windows.h>

namespace harness {

bool RunLoopUntil(const std::function<bool()>& condition, unsigned milliseconds) {
    UINT_PTR waker = SetTimer(nullptr, 0, 10, nullptr);
    const ULONGLONG end = GetTickCount64() + milliseconds;
    // Checked before any message is handled, so a condition that already holds succeeds even with
    // 0 milliseconds.
    bool held = condition();
    while (!held && GetTickCount64() < end) {
        vcl::Application->HandleMessage();
        held = condition();
    }
    KillTimer(nullptr, waker);
    return held;
}

void RunLoopFor(unsigned milliseconds) {
    RunLoopUntil([] { return false; }, milliseconds);
}

} // namespace harness
