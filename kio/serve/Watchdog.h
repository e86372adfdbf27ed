// The fail-safe timing of kio serve: once no request at all has come for the watchdog's time, the outputs are
// switched off once; the next request arms it again. Times are milliseconds of a monotonic clock (GetTickCount64),
// passed in so that the timing can be followed without waiting.
#pragma once

#include <cstdint>
#include <optional>

namespace kio::serve {

class Watchdog {
public:
    // Without a time the watchdog never fires. Armed from `now`: a server that nobody talks to fails safe too.
    Watchdog(std::optional<int64_t> timeoutMilliseconds, uint64_t now);

    // A request came: the time counts from now again, and a watchdog that fired is armed again.
    void Request(uint64_t now);
    // True once when the time has run out since the last request (or the start); false after that until re-armed.
    bool Fire(uint64_t now);
    // How long until it fires; nothing when it is not armed.
    std::optional<uint64_t> MillisecondsLeft(uint64_t now) const;

private:
    std::optional<int64_t> FTimeout;
    uint64_t FLastRequest;
    bool FArmed;
};

} // namespace kio::serve
