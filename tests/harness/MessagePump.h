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

} // namespace harness
