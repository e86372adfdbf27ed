/*
 * Holds at most one pending end per output in a map sorted by output number. Cancel, Due and
 * TakeAll move the name out and erase the entry, so an end is handed out once. Nothing here
 * touches the board: switching the output off is left to the caller.
 */
#include "PulseTimers.h"

#include <algorithm>

namespace kio::serve {

void PulseTimers::Start(int output, uint64_t endsAt, std::string by) {
    FPending[output] = {endsAt, std::move(by)};
}

std::optional<std::string> PulseTimers::Cancel(int output) {
    const auto found = FPending.find(output);
    if (found == FPending.end())
        return std::nullopt;
    std::string by = std::move(found->second.By);
    FPending.erase(found);
    return by;
}

std::vector<PulseEnd> PulseTimers::Due(uint64_t now) {
    std::vector<PulseEnd> due;
    // The iterator advances only where a pulse is kept; erase already returns the next one.
    for (auto pulse = FPending.begin(); pulse != FPending.end();) {
        if (now < pulse->second.EndsAt) {
            ++pulse;
            continue;
        }
        due.push_back({pulse->first, std::move(pulse->second.By)});
        pulse = FPending.erase(pulse);
    }
    return due;
}

std::vector<PulseEnd> PulseTimers::TakeAll() {
    std::vector<PulseEnd> all;
    for (auto& [output, pending] : FPending)
        all.push_back({output, std::move(pending.By)});
    FPending.clear();
    return all;
}

std::optional<uint64_t> PulseTimers::MillisecondsLeft(uint64_t now) const {
    std::optional<uint64_t> earliest;
    for (const auto& [output, pending] : FPending)
        earliest = earliest ? std::min(*earliest, pending.EndsAt) : pending.EndsAt;
    if (!earliest)
        return std::nullopt;
    // The times are unsigned, so an end already past must give 0 instead of wrapping round.
    return *earliest > now ? *earliest - now : 0;
}

} // namespace kio::serve
