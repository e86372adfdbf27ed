// Local times as ISO 8601 text with milliseconds.
#include "board/LocalTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills the fields directly, without a system call that would check them, so a year such as 987
// can be tested; the weekday stays zero.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD milliseconds) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = milliseconds;
    return time;
}

struct TimeCase {
    SYSTEMTIME time;
    std::string text;
};

TEST(LocalTime, IsoDateAndTimeWithMillisecondsEveryFieldPadded) {
    // The values 5 and 50 tell padding on the left from padding on the right: they must give .005
    // and .050. The year is padded as well, to four digits, so 987 becomes 0987.
    const TimeCase cases[] = {
        {Time(2026, 12, 16, 9, 30, 5, 123), "2026-12-16T09:30:05.123"},
        {Time(2027, 1, 2, 0, 0, 0, 0), "2027-01-02T00:00:00.000"},
        {Time(2026, 6, 30, 23, 59, 59, 999), "2026-06-30T23:59:59.999"},
        {Time(2026, 3, 9, 4, 7, 8, 5), "2026-03-09T04:07:08.005"},
        {Time(2026, 3, 9, 4, 7, 8, 50), "2026-03-09T04:07:08.050"},
        {Time(987, 3, 9, 4, 7, 8, 50), "0987-03-09T04:07:08.050"},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(board::IsoLocalTime(c.time), c.text);
}

} // namespace
