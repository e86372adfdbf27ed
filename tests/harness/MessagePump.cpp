#include "harness/MessagePump.h"

namespace harness {

namespace {

// What PumpUntilTaken waits for, seen by the hook on its thread.
struct TakenWatch {
    const std::function<bool(const MSG&)>* wanted;
    bool seen;
};
thread_local TakenWatch* activeWatch = nullptr;

LRESULT CALLBACK WatchTaken(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE && activeWatch && !activeWatch->seen)
        activeWatch->seen = (*activeWatch->wanted)(*reinterpret_cast<const MSG*>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void TranslateAndDispatchPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Short slices, because a condition may change without a message arriving.
constexpr DWORD TurnMilliseconds = 10;

void WaitForAMessage() {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, TurnMilliseconds, QS_ALLINPUT);
}

MessageLoop loop = {&TranslateAndDispatchPending, &WaitForAMessage};

} // namespace

void UseMessageLoop(const MessageLoop& replacement) {
    loop = replacement;
}

void DispatchPending() {
    loop.dispatchPending();
}

void PumpMessages(unsigned milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

bool PumpUntil(const std::function<bool()>& condition, unsigned timeoutMilliseconds) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMilliseconds;
    for (;;) {
        DispatchPending();
        if (condition())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        loop.turn();
    }
}

bool PumpUntilTaken(const std::function<bool(const MSG&)>& wanted, unsigned timeoutMilliseconds) {
    TakenWatch watch{&wanted, false};
    TakenWatch* outer = activeWatch;
    activeWatch = &watch;
    // A hook sees what nested loops (menus, dialogs, moves of a window) take as well.
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, &WatchTaken, nullptr, GetCurrentThreadId());
    const bool seen = hook && PumpUntil([&] { return watch.seen; }, timeoutMilliseconds);
    if (hook)
        UnhookWindowsHookEx(hook);
    activeWatch = outer;
    DispatchPending();
    return seen;
}

} // namespace harness
