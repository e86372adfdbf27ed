/*
 * Doubles and caps the delay before the random cut, so 7 failures in a row give 45 to 60 s.
 */
#include "ReconnectDelay.h"

#include <algorithm>

namespace kio::serve::mqtt {

int64_t ReconnectDelayMilliseconds(int failures, double random) {
    int64_t delay = FirstReconnectMilliseconds;
    // Stopping at the cap keeps a long run of failures from overflowing the delay.
    for (int i = 1; i < failures && delay < LongestReconnectMilliseconds; ++i)
        delay *= 2;
    delay = std::min(delay, LongestReconnectMilliseconds);
    const double jitter = std::clamp(random, 0.0, 1.0) * 0.25;
    return delay - static_cast<int64_t>(static_cast<double>(delay) * jitter);
}

} // namespace kio::serve::mqtt
