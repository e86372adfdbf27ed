// Points in time as text, and local times as compact numbers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace board {

// ISO 8601 date and time with milliseconds and no zone, for a local time as GetLocalTime gives it:
// "2026-12-16T09:30:05.123".
std::string IsoLocalTime(const SYSTEMTIME& time);

// A local time as milliseconds since 1601-01-01 00:00:00.000 local time, as the system counts file times: eight bytes
// for what a SYSTEMTIME holds in sixteen, and the same time back to the millisecond.
using LocalMilliseconds = int64_t;
LocalMilliseconds ToLocalMilliseconds(const SYSTEMTIME& time);
SYSTEMTIME FromLocalMilliseconds(LocalMilliseconds milliseconds);
// GetLocalTime's answer.
LocalMilliseconds LocalMillisecondsNow();

} // namespace board
