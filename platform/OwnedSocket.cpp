#include "platform/OwnedSocket.h"

#include <utility>

namespace platform {

OwnedSocket::~OwnedSocket() {
    if (FSocket != INVALID_SOCKET)
        closesocket(FSocket);
}

OwnedSocket::OwnedSocket(OwnedSocket&& other) noexcept : FSocket(std::exchange(other.FSocket, INVALID_SOCKET)) {}

OwnedSocket& OwnedSocket::operator=(OwnedSocket&& other) noexcept {
    if (this != &other) {
        if (FSocket != INVALID_SOCKET)
            closesocket(FSocket);
        FSocket = std::exchange(other.FSocket, INVALID_SOCKET);
    }
    return *this;
}

} // namespace platform
