// Winsock for kio serve. This header comes before anything that brings <windows.h>, which would otherwise bring the
// old <winsock.h>. FD_SETSIZE is raised for the whole program by the build (kio/CMakeLists.txt): mingw's 64 would
// silently drop sockets beyond it from a select() set.
#pragma once

#include "platform/OwnedSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>

namespace kio::serve {

// Winsock started for as long as this lives.
class WinsockSession {
public:
    WinsockSession();
    ~WinsockSession();
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
};

// Calls on the socket return at once instead of waiting (recv and send report WSAEWOULDBLOCK then).
bool MakeNonBlocking(SOCKET socket);

// "Winsock error 10048" and the system's words for it.
std::string SocketErrorText(int error);

} // namespace kio::serve
