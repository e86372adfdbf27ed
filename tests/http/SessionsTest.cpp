// Sessions and the login throttle on an injected clock and random source: a session lasts 12 hours and ends on
// logout; five failed logins within a minute lock an address out for a minute, others unaffected.
#include "kio/serve/http/Sessions.h"
#include "kio/serve/http/LoginThrottle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using kio::serve::http::LoginThrottle;
using kio::serve::http::SessionMilliseconds;
using kio::serve::http::Sessions;

// Each call gives other bytes, as a generator would.
kio::serve::http::RandomSource Counting() {
    // The counter lives in the returned function, so each call of Counting starts again at 1 and
    // tests do not affect one another.
    return [next = 0](size_t count) mutable {
        std::string bytes(count, '\0');
        // Replacing 8 characters with a shorter number shrinks the string: with a count of 32 the
        // first call leaves 1 + 24 = 25 characters, and the resize fills it up to 32 again.
        bytes.replace(0, 8, std::to_string(++next));
        bytes.resize(count);
        return std::optional<std::string>(bytes);
    };
}

TEST(Sessions, ASessionIsValidFor12HoursThenEnds) {
    Sessions sessions(Counting());
    const uint64_t start = 1000;
    const std::optional<std::string> cookie = sessions.Start(start);
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->size(), 64u);
    EXPECT_TRUE(sessions.Valid(*cookie, start));
    // The end is exclusive: the last valid millisecond is one before start + SessionMilliseconds.
    EXPECT_TRUE(sessions.Valid(*cookie, start + SessionMilliseconds - 1));
    EXPECT_FALSE(sessions.Valid(*cookie, start + SessionMilliseconds));
    // Ended is ended, even if the clock went back.
    EXPECT_FALSE(sessions.Valid(*cookie, start));
}

TEST(Sessions, OnlyAStartedSessionIsValidAndLogoutEndsIt) {
    Sessions sessions(Counting());
    const std::string first = *sessions.Start(0);
    // Both start at time 0, so only the random source can make the cookies differ.
    const std::string second = *sessions.Start(0);
    EXPECT_NE(first, second);
    for (const std::string& other : {std::string(), first.substr(1), first + "0", std::string(64, '0')})
        EXPECT_FALSE(sessions.Valid(other, 1)) << other;
    sessions.End(first);
    EXPECT_FALSE(sessions.Valid(first, 1));
    EXPECT_TRUE(sessions.Valid(second, 1));
}

TEST(Sessions, NoRandomBytesNoSession) {
    // A source that fails must yield no cookie at all, rather than one made from missing or
    // predictable bytes.
    Sessions sessions([](size_t) { return std::optional<std::string>(); });
    EXPECT_FALSE(sessions.Start(0));
}

TEST(Sessions, ManyLoginsEndTheOldestSessionFirst) {
    Sessions sessions(Counting());
    std::string oldest = *sessions.Start(0);
    std::string newest;
    // With the one started before the loop this makes MostSessions + 1, one too many, so the
    // oldest has to give way. The check at 1000 is far from the 12 hours, so expiry cannot be what
    // ended it.
    for (size_t n = 1; n <= kio::serve::http::MostSessions; ++n)
        newest = *sessions.Start(n);
    EXPECT_FALSE(sessions.Valid(oldest, 1000));
    EXPECT_TRUE(sessions.Valid(newest, 1000));
}

TEST(LoginThrottle, TheFifthFailureWithinAMinuteLocksTheAddressOutForAMinute) {
    LoginThrottle throttle;
    // Failures at 0, 10000, 20000 and 30000 do not lock; the fifth at 59999 is still within a
    // minute of the first.
    for (uint64_t n = 0; n < 4; ++n) {
        EXPECT_FALSE(throttle.Failed("http 192.0.2.1", n * 10000));
        EXPECT_EQ(throttle.LockedFor("http 192.0.2.1", n * 10000), 0u);
    }
    EXPECT_TRUE(throttle.Failed("http 192.0.2.1", 59999));
    // The lock runs from the fifth failure, not the first: 59999 + 60000 = 119999. At 119998 one
    // millisecond is left, at 119999 none.
    EXPECT_EQ(throttle.LockedFor("http 192.0.2.1", 59999), 60000u);
    EXPECT_EQ(throttle.LockedFor("http 192.0.2.1", 60000 + 59998), 1u);
    EXPECT_EQ(throttle.LockedFor("http 192.0.2.2", 60000), 0u);
    EXPECT_EQ(throttle.LockedFor("http 192.0.2.1", 59999 + 60000), 0u);
    // After the lock-out the count starts again.
    EXPECT_FALSE(throttle.Failed("http 192.0.2.1", 59999 + 60000));
}

TEST(LoginThrottle, FailuresFurtherApartThanAMinuteDoNotAddUp) {
    LoginThrottle throttle;
    // At this spacing a fifth failure comes 4 * 15001 = 60004 ms after the first, just over a
    // minute, so no five ever fall within one.
    for (uint64_t n = 0; n < 20; ++n)
        EXPECT_FALSE(throttle.Failed("http 192.0.2.1", n * 15001)) << n;
}

TEST(LoginThrottle, ALoginThatSucceedsForgetsTheFailures) {
    LoginThrottle throttle;
    for (int n = 0; n < 4; ++n)
        throttle.Failed("http 192.0.2.1", 0);
    // Without this the failure at 1 would be the fifth within a minute and would lock the address.
    throttle.Succeeded("http 192.0.2.1");
    EXPECT_FALSE(throttle.Failed("http 192.0.2.1", 1));
}

TEST(LoginThrottle, AFloodFromManyAddressesKeepsTheLockOuts) {
    LoginThrottle throttle;
    for (int n = 0; n < 5; ++n)
        throttle.Failed("http 192.0.2.1", 0);
    // Three times as many addresses as are kept, each with a single failure, force entries to be
    // dropped. The locked address is the oldest of them, so dropping purely by age would lift its
    // lock.
    for (size_t n = 0; n < 3 * kio::serve::http::MostAddresses; ++n)
        throttle.Failed("http 10.0." + std::to_string(n), 1);
    EXPECT_GT(throttle.LockedFor("http 192.0.2.1", 2), 0u);
}

} // namespace
