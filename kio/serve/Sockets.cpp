/*
 * Starts and ends Winsock, switches sockets to non-blocking mode and puts Winsock's error codes
 * into words.
 */
#include "Sockets.h"

#include "platform/SystemMessage.h"

#include <stdexcept>

namespace kio::serve {

// WSAStartup returns its error code itself instead of leaving it to WSAGetLastError. When this
// throws, the destructor does not run, so WSACleanup is called only for a start that succeeded.
WinsockSession::WinsockSession() {
    WSADATA data;
    const int error = WSAStartup(MAKEWORD(2, 2), &data);
    if (error != 0)
        throw std::runtime_error("Winsock cannot be started (" + SocketErrorText(error) + ")");
}

WinsockSession::~WinsockSession() {
    WSACleanup();
}

bool MakeNonBlocking(SOCKET socket) {
    u_long nonBlocking = 1;
    return ioctlsocket(socket, FIONBIO, &nonBlocking) == 0;
}

std::string SocketErrorText(int error) {
    const std::string words = platform::SystemMessage(static_cast<DWORD>(error));
    return "Winsock error " + std::to_string(error) + (words.empty() ? "" : ": " + words);
}

} // namespace kio::serve
