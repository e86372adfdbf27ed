/*
 * Checks the bookkeeping of pending switch-off times with plain millisecond numbers in place of a
 * clock, so a test moves time on by passing a later value. Pulses are started, then read back
 * through Due, Cancel or TakeAll; what one of these has handed out is gone from the timers, and
 * MillisecondsLeft tells whether an end is still pending.
 */
#include "kio/serve/PulseTimers.h"

#include <gtest/gtest.h>

namespace {

using kio::serve::PulseEnd;
using kio::serve::PulseTimers;

std::vector<int> Outputs(const std::vector<PulseEnd>& ends) {
    std::vector<int> outputs;
    for (const PulseEnd& end : ends)
        outputs.push_back(end.Output);
    return outputs;
}

TEST(PulseTimersTest, EachPulseEndsOnceAtItsTimeInOutputOrder) {
    PulseTimers pulses;
    EXPECT_FALSE(pulses.MillisecondsLeft(0)) << "nothing to wait for";
    pulses.Start(9, 1500, "http 127.0.0.1");
    pulses.Start(2, 1500, "mqtt");
    pulses.Start(5, 3000, "mqtt");
    // The earliest end counts: 1500 - 1000 = 500, whatever output 5 still has to run.
    EXPECT_EQ(pulses.MillisecondsLeft(1000), 500u);
    EXPECT_TRUE(pulses.Due(1499).empty());
    const std::vector<PulseEnd> due = pulses.Due(1500);
    // Output 9 was started first, but ends at the same time come out by output number.
    EXPECT_EQ(Outputs(due), (std::vector<int>{2, 9}));
    EXPECT_EQ(due[1].By, "http 127.0.0.1") << "the end names who asked";
    EXPECT_TRUE(pulses.Due(2000).empty()) << "once only";
    EXPECT_EQ(pulses.MillisecondsLeft(4000), 0u) << "overdue";
    EXPECT_EQ(Outputs(pulses.Due(4000)), std::vector<int>{5});
}

TEST(PulseTimersTest, ACancelForgetsThePendingOffAndANewPulseReplacesIt) {
    PulseTimers pulses;
    pulses.Start(3, 1000, "http 127.0.0.1");
    EXPECT_EQ(pulses.Cancel(3), "http 127.0.0.1");
    EXPECT_FALSE(pulses.Cancel(3)) << "nothing left to cancel";
    EXPECT_TRUE(pulses.Due(5000).empty());

    pulses.Start(3, 1000, "mqtt");
    // Were both ends kept, Due(1000) would hand out output 3 while its second pulse still runs.
    pulses.Start(3, 4000, "mqtt");
    EXPECT_TRUE(pulses.Due(1000).empty()) << "the later pulse replaced the earlier end";
    EXPECT_EQ(Outputs(pulses.TakeAll()), std::vector<int>{3});
    EXPECT_FALSE(pulses.MillisecondsLeft(0));
}

} // namespace
