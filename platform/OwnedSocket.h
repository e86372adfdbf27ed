// A Winsock socket owned by the one object that holds it: closed once, when its holder goes or is given another.
// Moving hands the socket on; nothing closes a socket by hand. This header brings <winsock2.h>, so it comes before
// anything that brings <windows.h> (which would bring the old <winsock.h> first).
#pragma once

#include <winsock2.h>

namespace platform {

class OwnedSocket {
public:
    OwnedSocket() = default;
    // Takes the socket, INVALID_SOCKET for none.
    explicit OwnedSocket(SOCKET socket) : FSocket(socket) {}
    ~OwnedSocket();
    OwnedSocket(OwnedSocket&& other) noexcept;
    OwnedSocket& operator=(OwnedSocket&& other) noexcept;
    OwnedSocket(const OwnedSocket&) = delete;
    OwnedSocket& operator=(const OwnedSocket&) = delete;

    SOCKET Get() const { return FSocket; }
    explicit operator bool() const { return FSocket != INVALID_SOCKET; }

private:
    SOCKET FSocket = INVALID_SOCKET;
};

} // namespace platform
