#pragma once

#include <windows.h>

#include <functional>

namespace harness {

// How long a test waits for a condition that it expects to come: far beyond what the slowest loaded machine needs,
// so that it runs out only when the condition never comes.
constexpr unsigned Patience = 10000;

// Dispatches the calling thread's messages that are queued now, and those their handling queues, without waiting.
void DispatchPending();

// Dispatches the calling thread's messages for the given time, so that posted input, paints and timers take effect.
// For the checks that nothing happens; a check that something happens waits for it with PumpUntil.
void PumpMessages(unsigned milliseconds);

// Dispatches messages until the condition holds or the time runs out; returns whether the condition held.
bool PumpUntil(const std::function<bool()>& condition, unsigned timeoutMilliseconds = Patience);

// Dispatches messages until the thread has taken from its queue a message that `wanted` accepts (in this loop or in
// one that its handling runs), then what is pending; returns whether such a message came in time.
bool PumpUntilTaken(const std::function<bool(const MSG&)>& wanted, unsigned timeoutMilliseconds = Patience);

// How the functions above run this thread's message loop. By default they translate and dispatch each message
// themselves. A test executable built on our component layer links test_harness_vcl, which has them run the
// application's own loop instead, as the program does: its dialog keys, pointer tracking, idle calls and idle tasks.
struct MessageLoop {
    // Handles every message pending now, and those their handling queues.
    void (*dispatchPending)();
    // Handles one message, or waits at most a few milliseconds for one (an idle moment of the application).
    void (*turn)();
};
void UseMessageLoop(const MessageLoop& loop);

} // namespace harness
