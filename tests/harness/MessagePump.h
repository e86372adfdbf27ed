#pragma once

#include <functional>

namespace harness {

// Dispatches the calling thread's messages for the given time, so that posted input, paints and timers take effect.
void PumpMessages(unsigned milliseconds);

// Dispatches messages until the condition holds or the time runs out; returns whether the condition held.
bool PumpUntil(const std::function<bool()>& condition, unsigned timeoutMilliseconds);

} // namespace harness
