/*
 * Converts between SYSTEMTIME, a count of milliseconds and ISO text, with FILETIME as the step
 * between the first two. No time zone is applied on the way, so a local time stays local in both
 * directions.
 */
#include "board/LocalTime.h"

#include <cstdio>

namespace board {

namespace {
// File times count 100-nanosecond steps.
constexpr int64_t StepsPerMillisecond = 10000;
} // namespace

std::string IsoLocalTime(const SYSTEMTIME& time) {
    // Sized for the largest value that each 16-bit field can hold.
    char text[sizeof "65535-65535-65535T65535:65535:65535.65535"];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", time.wYear, time.wMonth, time.wDay,
                  time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    return text;
}

LocalMilliseconds ToLocalMilliseconds(const SYSTEMTIME& time) {
    FILETIME steps{};
    SystemTimeToFileTime(&time, &steps);
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    const uint64_t count = (static_cast<uint64_t>(steps.dwHighDateTime) << 32) | steps.dwLowDateTime;
    // Nothing is lost here, as a SYSTEMTIME holds no fraction of a millisecond.
    return static_cast<LocalMilliseconds>(count / StepsPerMillisecond);
}

SYSTEMTIME FromLocalMilliseconds(LocalMilliseconds milliseconds) {
    const uint64_t count = static_cast<uint64_t>(milliseconds) * StepsPerMillisecond;
    const FILETIME steps{static_cast<DWORD>(count), static_cast<DWORD>(count >> 32)};
    SYSTEMTIME time{};
    FileTimeToSystemTime(&steps, &time);
    return time;
}

LocalMilliseconds LocalMillisecondsNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return ToLocalMilliseconds(now);
}

} // namespace board
