#include "Listener.h"

#include "kio/CommandError.h"

namespace kio::serve {

namespace {

// Connections the system may hold waiting before the server accepts them.
constexpr int Backlog = 64;

// The error is passed in because closing the socket beforehand may change what WSAGetLastError
// gives. The exit code is the same in each case; only the message differs.
[[noreturn]] void Fail(const Ipv4Endpoint& endpoint, const std::string& what, int error) {
    const std::string where = Ipv4EndpointText(endpoint);
    // Wine reports a port in use as WSAEACCES when the socket asks for SO_REUSEADDR, Windows as WSAEADDRINUSE.
    if (error == WSAEADDRINUSE || error == WSAEACCES)
        throw CommandError(ExitPortInUse, "cannot listen on " + where +
                                              ": the port is in use by another program; choose another with --listen");
    if (error == WSAEADDRNOTAVAIL)
        throw CommandError(ExitPortInUse, "cannot listen on " + where + ": the address is not one of this machine's");
    throw CommandError(ExitPortInUse,
                       "cannot listen on " + where + ": " + what + " failed (" + SocketErrorText(error) + ")");
}

} // namespace

Listener::Listener(const Ipv4Endpoint& endpoint)
    : FSocket(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)), FBound(endpoint) {
    if (!FSocket)
        Fail(endpoint, "socket", WSAGetLastError());
    const SOCKET listening = FSocket.Get();
    BOOL exclusive = TRUE;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.Address);
    address.sin_port = htons(endpoint.Port);
    int length = sizeof address;
    const char* failed = nullptr;
    if (setsockopt(listening, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                   sizeof exclusive) != 0)
        failed = "setsockopt";
    else if (bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        failed = "bind";
    else if (listen(listening, Backlog) != 0)
        failed = "listen";
    else if (!MakeNonBlocking(listening))
        failed = "ioctlsocket";
    else if (getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        failed = "getsockname";
    if (failed)
        Fail(endpoint, failed, WSAGetLastError());
    FBound.Port = ntohs(address.sin_port);
}

} // namespace kio::serve
