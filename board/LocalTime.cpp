#include "board/LocalTime.h"

#include <cstdio>

namespace board {

std::string IsoLocalTime(const SYSTEMTIME& time) {
    char text[sizeof "65535-65535-65535T65535:65535:65535.65535"];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", time.wYear, time.wMonth, time.wDay,
                  time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    return text;
}

} // namespace board
