// What kio serve is told on its command line: where it listens, whom it lets in and what it lets them do.
#pragma once

#include "Ipv4Endpoint.h"

#include "kio/Arguments.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kio::serve {

constexpr Ipv4Endpoint DefaultListen{0x7F000001, 502};
constexpr int DefaultMaxClients = 16;
// Every connection is one socket in the select() sets, which hold FD_SETSIZE beside the listener.
constexpr int MostClients = 1000;

struct ServeOptions {
    // Port 0 lets the system choose a free one.
    Ipv4Endpoint Listen = DefaultListen;
    // Every write function answered with "illegal function"; nothing is written.
    bool ReadOnly = false;
    // The client addresses let in; empty lets in every one.
    std::vector<Ipv4Address> Allowed;
    int MaxClients = DefaultMaxClients;
    // Every output switched off once no request has come for so long.
    std::optional<int64_t> WatchdogMilliseconds;
    // Only errors in the log.
    bool Quiet = false;
};

// Takes serve's options; anything else left on the command line is a usage error (CommandError).
ServeOptions ServeOptionsOf(CommandArguments& arguments);

} // namespace kio::serve
