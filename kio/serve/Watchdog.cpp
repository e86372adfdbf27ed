/*
 * Compares the time of the last request with the timeout; an armed flag, set only when there is a
 * timeout, makes each silence fire once.
 */
#include "Watchdog.h"

namespace kio::serve {

Watchdog::Watchdog(std::optional<int64_t> timeoutMilliseconds, uint64_t now)
    : FTimeout(timeoutMilliseconds), FLastRequest(now), FArmed(timeoutMilliseconds.has_value()) {}

void Watchdog::Request(uint64_t now) {
    FLastRequest = now;
    FArmed = FTimeout.has_value();
}

bool Watchdog::Fire(uint64_t now) {
    if (!FArmed || now - FLastRequest < static_cast<uint64_t>(*FTimeout))
        return false;
    FArmed = false;
    return true;
}

std::optional<uint64_t> Watchdog::MillisecondsLeft(uint64_t now) const {
    if (!FArmed)
        return std::nullopt;
    // With a timeout of 5000 and a last request at 1000 this is 6000: at 5900 there are 100 left,
    // and at 6000 there are 0 and Fire returns true.
    const uint64_t due = FLastRequest + static_cast<uint64_t>(*FTimeout);
    return now >= due ? 0 : due - now;
}

} // namespace kio::serve
