#include "Connections.h"

#include <algorithm>
#include <utility>

namespace kio::serve {

namespace {

// What one recv takes at most; a request is at most 260 bytes.
constexpr int ReceiveChunk = 4096;

// A client that connects and resets at once (SO_LINGER 0, then close) is gone before it is accepted: Windows may
// report that from accept, Wine from getpeername (which its accept calls too when asked for the address). Its address
// went with it.
bool ResetBeforeAccepted(int error) {
    return error == WSAECONNRESET || error == WSAENOTCONN;
}

const char* const ResetBeforeAcceptedLine = "connection from an unknown address reset before it was accepted";

std::string FaultText(const RequestFrames& frames) {
    const std::string value = std::to_string(frames.FaultValue());
    switch (frames.Fault()) {
    case StreamFault::ProtocolIdentifier:
        return "protocol identifier " + value + " is not Modbus";
    case StreamFault::Length:
        return "MBAP length " + value + " is outside 2 to 254";
    case StreamFault::FunctionCode:
        return "function code " + value + " is not a request";
    case StreamFault::None:
        break;
    }
    return "no fault";
}

} // namespace

ConnectionSet::ConnectionSet(std::vector<Ipv4Address> allowed, int maxClients, const ServeLog& log)
    : FAllowed(std::move(allowed)), FMaxClients(static_cast<size_t>(maxClients)), FLog(log) {}

bool ConnectionSet::Allowed(Ipv4Address address) const {
    return FAllowed.empty() || std::find(FAllowed.begin(), FAllowed.end(), address) != FAllowed.end();
}

void ConnectionSet::AcceptFrom(SOCKET listener) {
    for (;;) {
        // The peer is asked for after accepting, so that a connection its client reset meanwhile is told apart from
        // a failing accept.
        platform::OwnedSocket socket(accept(listener, nullptr, nullptr));
        if (!socket) {
            const int error = WSAGetLastError();
            if (error == WSAEWOULDBLOCK)
                return;
            if (!ResetBeforeAccepted(error)) {
                FLog.Error("accepting a connection failed (" + SocketErrorText(error) + ")");
                return;
            }
            FLog.Event(ResetBeforeAcceptedLine);
            continue;
        }
        sockaddr_in address{};
        int length = sizeof address;
        if (getpeername(socket.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            const int error = WSAGetLastError();
            if (ResetBeforeAccepted(error))
                FLog.Event(ResetBeforeAcceptedLine);
            else
                FLog.Error("a connection's address cannot be told (" + SocketErrorText(error) + ")");
            continue;
        }
        const Ipv4Endpoint peer{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
        const std::string peerText = Ipv4EndpointText(peer);
        std::string refusal;
        if (!Allowed(peer.Address))
            refusal = "its address is not allowed (--allow)";
        else if (FConnections.size() >= FMaxClients)
            refusal = std::to_string(FMaxClients) + " clients are connected already (--max-clients)";
        else if (!MakeNonBlocking(socket.Get()))
            refusal = "its socket cannot be made non-blocking (" + SocketErrorText(WSAGetLastError()) + ")";
        if (!refusal.empty()) {
            FLog.Event("connection from " + peerText + " refused: " + refusal);
            continue;
        }
        // Replies go out at once rather than waiting to be joined with later ones.
        BOOL noDelay = TRUE;
        setsockopt(socket.Get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
        FConnections.push_back(Connection{std::move(socket), peerText, RequestFrames()});
        FLog.Event("connection from " + peerText + " opened");
    }
}

void ConnectionSet::Watch(fd_set& readable) const {
    for (const Connection& connection : FConnections)
        FD_SET(connection.Socket.Get(), &readable);
}

void ConnectionSet::Serve(const fd_set& readable, const RequestHandler& answer) {
    for (auto connection = FConnections.begin(); connection != FConnections.end();) {
        std::string closeReason;
        if (!FD_ISSET(connection->Socket.Get(), &readable) || ServeOne(*connection, answer, closeReason)) {
            ++connection;
            continue;
        }
        LogClosing(*connection, closeReason);
        connection = FConnections.erase(connection);
    }
}

bool ConnectionSet::ServeOne(Connection& connection, const RequestHandler& answer, std::string& closeReason) {
    uint8_t bytes[ReceiveChunk];
    const int received = recv(connection.Socket.Get(), reinterpret_cast<char*>(bytes), sizeof bytes, 0);
    if (received == 0) {
        closeReason = connection.Frames.Held() == 0 ? "the client closed it" : "the client closed it within a request";
        return false;
    }
    if (received < 0) {
        const int error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK)
            return true;
        closeReason = "it broke (" + SocketErrorText(error) + ")";
        return false;
    }
    connection.Frames.Append(bytes, static_cast<size_t>(received));
    while (const std::optional<std::vector<uint8_t>> request = connection.Frames.Next()) {
        if (!answer(connection, *request, closeReason))
            return false;
    }
    if (connection.Frames.Fault() != StreamFault::None) {
        closeReason = FaultText(connection.Frames);
        return false;
    }
    return true;
}

void ConnectionSet::LogClosing(const Connection& connection, const std::string& reason) const {
    FLog.Event("connection from " + connection.Peer + " closed: " + reason);
}

void ConnectionSet::CloseAll(const std::string& reason) {
    for (const Connection& connection : FConnections)
        LogClosing(connection, reason);
    FConnections.clear();
}

} // namespace kio::serve
