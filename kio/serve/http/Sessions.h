// The sessions of those who logged in through the page: each a random 256-bit value in a cookie, good for 12 hours.
// Only the value's digest is kept, so that looking one up takes no time that depends on how much of it was right.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace kio::serve::http {

constexpr uint64_t SessionMilliseconds = 12ULL * 60 * 60 * 1000;
constexpr size_t SessionBytes = 32;
// Beyond this many the oldest session ends, so that logins cannot fill the memory.
constexpr size_t MostSessions = 256;

// `count` random bytes from a cryptographic generator, nothing when it gives none; the system's in kio
// (secrets::RandomBytes), a fixed one in tests.
using RandomSource = std::function<std::optional<std::string>(size_t count)>;

class Sessions {
public:
    explicit Sessions(RandomSource random) : FRandom(std::move(random)) {}

    // A new session's cookie value (hexadecimal); nothing when the random source gives nothing.
    std::optional<std::string> Start(uint64_t now);
    // Whether the value is a session's that has not ended by now; one that ended is forgotten.
    bool Valid(const std::string& cookie, uint64_t now);
    void End(const std::string& cookie);

private:
    RandomSource FRandom;
    // Digest of the cookie's value -> when the session ends.
    std::map<std::string, uint64_t> FEnds;
};

} // namespace kio::serve::http
