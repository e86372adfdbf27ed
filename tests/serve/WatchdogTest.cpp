/*
 * Checks when the watchdog fires and how much time it reports as left, with clock values passed in
 * as arguments so that nothing waits.
 */
#include "kio/serve/Watchdog.h"

#include <gtest/gtest.h>

namespace {

using kio::serve::Watchdog;

TEST(WatchdogTest, FiresOnceAfterTheTimeWithoutRequestsAndAgainOnlyAfterARequest) {
    Watchdog watchdog(1000, 5000);
    EXPECT_EQ(watchdog.MillisecondsLeft(5000), 1000u);
    EXPECT_FALSE(watchdog.Fire(5999));
    watchdog.Request(5900);
    EXPECT_FALSE(watchdog.Fire(6899)) << "a request counts the time from itself";
    EXPECT_EQ(watchdog.MillisecondsLeft(6899), 1u);
    EXPECT_TRUE(watchdog.Fire(6900));
    EXPECT_FALSE(watchdog.Fire(9000)) << "once only";
    EXPECT_FALSE(watchdog.MillisecondsLeft(9000));
    watchdog.Request(9000);
    EXPECT_EQ(watchdog.MillisecondsLeft(9500), 500u);
    // The time ran out at 10000. Long after that, the time left is 0 and not a wrapped negative
    // number.
    EXPECT_EQ(watchdog.MillisecondsLeft(20000), 0u);
    EXPECT_TRUE(watchdog.Fire(20000));
}

TEST(WatchdogTest, WithoutATimeItNeverFires) {
    Watchdog watchdog(std::nullopt, 0);
    EXPECT_FALSE(watchdog.Fire(UINT64_C(1) << 40));
    watchdog.Request(10);
    EXPECT_FALSE(watchdog.Fire(UINT64_C(1) << 40));
    EXPECT_FALSE(watchdog.MillisecondsLeft(10));
}

} // namespace
