// How long kio serve waits before connecting to the broker again: 1 s after the first failure, doubling up to 60 s,
// each delay shortened by up to a quarter at random, so that boards that lost the same broker do not all come back
// at the same moment.
#pragma once

#include <cstdint>

namespace kio::serve::mqtt {

constexpr int64_t FirstReconnectMilliseconds = 1000;
constexpr int64_t LongestReconnectMilliseconds = 60000;

// The delay after `failures` attempts in a row that failed (1 for the first), with `random` from 0 to 1.
int64_t ReconnectDelayMilliseconds(int failures, double random);

} // namespace kio::serve::mqtt
