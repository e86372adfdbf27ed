#pragma once

#include "harness/MessagePump.h"

#include <functional>

namespace harness {

// Runs the application's own loop, idle calls included, until the condition holds or the time is up; returns whether
// the condition held. A thread timer wakes the loop, so that it never waits for good after an idle call.
bool RunLoopUntil(const std::function<bool()>& condition, unsigned milliseconds = Patience);

// Runs the application's own loop for a while: for the checks that nothing happens, and for a loop that a test
// keeps running as a program's own would.
void RunLoopFor(unsigned milliseconds);

} // namespace harness
