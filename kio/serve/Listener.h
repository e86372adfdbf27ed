// The socket kio serve listens on. It is made here rather than by libmodbus so that it can hold its port exclusively
// (SO_EXCLUSIVEADDRUSE: on Windows SO_REUSEADDR, which libmodbus sets, would let another program take a port that is
// in use) and never block the server: it is non-blocking, so accept returns at once.
#pragma once

#include "Sockets.h"

#include "Ipv4Endpoint.h"

namespace kio::serve {

class Listener {
public:
    // Listens at the endpoint (port 0: one the system chooses). A port in use, or an address that is not this
    // machine's, is a CommandError with exit code 8; other failures are too.
    explicit Listener(const Ipv4Endpoint& endpoint);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    SOCKET Socket() const { return FSocket.Get(); }
    // Where it listens, with the port the system chose.
    const Ipv4Endpoint& Bound() const { return FBound; }

private:
    platform::OwnedSocket FSocket;
    Ipv4Endpoint FBound;
};

} // namespace kio::serve
