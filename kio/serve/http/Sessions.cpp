/*
 * Keeps the logins as a map from a cookie's digest to its end time. Start adds an entry, Valid
 * looks it up, End removes it; all calls need `now` from the same millisecond clock, and nothing
 * here locks the map.
 */
#include "Sessions.h"

#include "kio/secrets/Digest.h"

#include <algorithm>

namespace kio::serve::http {

std::optional<std::string> Sessions::Start(uint64_t now) {
    const std::optional<std::string> bytes = FRandom(SessionBytes);
    if (!bytes || bytes->size() != SessionBytes)
        return std::nullopt;
    for (auto session = FEnds.begin(); session != FEnds.end();)
        session = session->second <= now ? FEnds.erase(session) : std::next(session);
    // All sessions last equally long, so the earliest end marks the oldest one.
    if (FEnds.size() >= MostSessions)
        FEnds.erase(std::min_element(FEnds.begin(), FEnds.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; }));
    const std::string cookie = secrets::HexText(*bytes);
    FEnds[secrets::Sha256(cookie)] = now + SessionMilliseconds;
    return cookie;
}

bool Sessions::Valid(const std::string& cookie, uint64_t now) {
    const auto session = FEnds.find(secrets::Sha256(cookie));
    if (session == FEnds.end())
        return false;
    // A session whose end equals now is over, as in Start.
    if (session->second <= now) {
        FEnds.erase(session);
        return false;
    }
    return true;
}

void Sessions::End(const std::string& cookie) {
    FEnds.erase(secrets::Sha256(cookie));
}

} // namespace kio::serve::http
