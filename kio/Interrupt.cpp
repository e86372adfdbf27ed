#include "Interrupt.h"

#include <stdexcept>
#include <string>

namespace kio {

namespace {

// Windows gives a process about five seconds after a console closes; switching an output off takes far less.
constexpr DWORD SettleTimeoutMilliseconds = 4000;
// Once the board is safe the command ends kio with its own exit code; returning from the handler would end it
// with the system's.
constexpr DWORD ExitGraceMilliseconds = 900;

// The handler runs on a thread of its own and has no context but these, made with the first watch. They are never
// closed: the handler may still use them while the process ends.
HANDLE InterruptedEvent = nullptr;
HANDLE SettledEvent = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    SetEvent(InterruptedEvent);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        if (WaitForSingleObject(SettledEvent, SettleTimeoutMilliseconds) == WAIT_OBJECT_0)
            Sleep(ExitGraceMilliseconds);
    }
    return TRUE;
}

} // namespace

InterruptWatch::InterruptWatch() {
    if (!InterruptedEvent) {
        InterruptedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SettledEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!InterruptedEvent || !SettledEvent)
            throw std::runtime_error("no event for Ctrl+C (error " + std::to_string(GetLastError()) + ")");
    }
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

InterruptWatch::~InterruptWatch() {
    Settled();
    SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
}

HANDLE InterruptWatch::Event() const {
    return InterruptedEvent;
}

bool InterruptWatch::Interrupted() const {
    return WaitForSingleObject(InterruptedEvent, 0) == WAIT_OBJECT_0;
}

void InterruptWatch::Settled() {
    SetEvent(SettledEvent);
}

} // namespace kio
