// Points in time as text.
#pragma once

#include <windows.h>

#include <string>

namespace board {

// ISO 8601 date and time with milliseconds and no zone, for a local time as GetLocalTime gives it:
// "2026-12-16T09:30:05.123".
std::string IsoLocalTime(const SYSTEMTIME& time);

} // namespace board
