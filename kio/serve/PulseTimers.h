// The pulses a face of kio serve has under way: for each output, when it is to be switched off again and who asked.
// A face switches the output on itself, then asks Due() on every pass of the loop; a switch of the same output asked
// meanwhile cancels the pending off, and a new pulse replaces it. Times are milliseconds of a monotonic clock
// (GetTickCount64), passed in, so that the timing can be followed without waiting.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kio::serve {

struct PulseEnd {
    int Output = 0;
    // The client as the log names it ("mqtt", "http 127.0.0.1").
    std::string By;
};

class PulseTimers {
public:
    // The output is to go off at `endsAt`; a pulse of it already under way is replaced.
    void Start(int output, uint64_t endsAt, std::string by);
    // The pending off of the output forgotten: who asked, when there was one.
    std::optional<std::string> Cancel(int output);
    // The pulses whose time is over at `now`, in increasing output number, taken out.
    std::vector<PulseEnd> Due(uint64_t now);
    // Every pulse under way, taken out: for a stop that must not leave an output on.
    std::vector<PulseEnd> TakeAll();
    // Until the earliest end; nothing when no pulse is under way.
    std::optional<uint64_t> MillisecondsLeft(uint64_t now) const;

private:
    struct Pending {
        uint64_t EndsAt = 0;
        std::string By;
    };
    std::map<int, Pending> FPending;
};

} // namespace kio::serve
