/*
 * Fixes the wait before a reconnect, computed from a count of failures and a random share.
 */
#include "kio/serve/mqtt/ReconnectDelay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kio::serve::mqtt::ReconnectDelayMilliseconds;

TEST(ReconnectDelayTest, DoublesFromOneSecondToAMinute) {
    // Zero failures wait as long as one. Doubling would give 64000 at 7, so the cap of 60000
    // applies, and a million failures must not overflow.
    const std::vector<std::pair<int, int64_t>> cases = {
        {0, 1000}, {1, 1000}, {2, 2000}, {3, 4000}, {4, 8000}, {6, 32000}, {7, 60000}, {8, 60000}, {1000000, 60000},
    };
    for (const auto& [failures, delay] : cases)
        EXPECT_EQ(ReconnectDelayMilliseconds(failures, 0.0), delay) << failures;
}

TEST(ReconnectDelayTest, ChanceShortensADelayByAtMostAQuarter) {
    EXPECT_EQ(ReconnectDelayMilliseconds(1, 1.0), 750);
    // 4000 less half of its quarter: 4000 - 500.
    EXPECT_EQ(ReconnectDelayMilliseconds(3, 0.5), 3500);
    EXPECT_EQ(ReconnectDelayMilliseconds(9, 1.0), 45000);
    // A random number outside 0 to 1 cannot make a delay longer or shorter than that.
    EXPECT_EQ(ReconnectDelayMilliseconds(2, -3.0), 2000);
    // Taken as 1.0: 2000 - 500.
    EXPECT_EQ(ReconnectDelayMilliseconds(2, 7.0), 1500);
}

} // namespace
