/*
 * Opens the listening socket in one chain of calls: exclusive use, bind, listen, non-blocking
 * mode, then a query for the port actually bound. A Listener is constructed only when all of them
 * succeed; a failure closes the socket and throws a CommandError.
 */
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

Listener::Listener(const Ipv4Endpoint& endpoint) : FBound(endpoint) {
    FSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (FSocket == INVALID_SOCKET)
        Fail(endpoint, "socket", WSAGetLastError());
    BOOL exclusive = TRUE;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.Address);
    address.sin_port = htons(endpoint.Port);
    int length = sizeof address;
    const char* failed = nullptr;
    // Exclusive use has to be set before bind to count for it. The chain stops at the first
    // failure, so the name and the last error belong to the same call.
    if (setsockopt(FSocket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                   sizeof exclusive) != 0)
        failed = "setsockopt";
    else if (bind(FSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        failed = "bind";
    else if (listen(FSocket, Backlog) != 0)
        failed = "listen";
    else if (!MakeNonBlocking(FSocket))
        failed = "ioctlsocket";
    else if (getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        failed = "getsockname";
    if (failed) {
        const int error = WSAGetLastError();
        // The destructor does not run when a constructor throws, so the socket is closed here.
        closesocket(FSocket);
        Fail(endpoint, failed, error);
    }
    // With port 0 the system chose one, which getsockname has just put into address.
    FBound.Port = ntohs(address.sin_port);
}

Listener::~Listener() {
    closesocket(FSocket);
}

} // namespace kio::serve
