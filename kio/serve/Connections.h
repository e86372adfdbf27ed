// The clients kio serve talks to: who is let in (--allow, --max-clients), what each has sent so far, and reading
// without ever waiting on one client. Every socket is non-blocking; a request is answered only once it is whole
// (RequestFrames), so a client that sends half a frame, or nothing, holds up no one but itself.
#pragma once

#include "Sockets.h"

#include "Ipv4Endpoint.h"
#include "RequestFrames.h"
#include "ServeLog.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace kio::serve {

struct Connection {
    platform::OwnedSocket Socket;
    // "127.0.0.1:50312", as the log names it.
    std::string Peer;
    RequestFrames Frames;
};

// Answers one whole request (MBAP header and PDU) on the connection; false when the connection is to be closed, with
// the reason.
using RequestHandler =
    std::function<bool(Connection& connection, const std::vector<uint8_t>& request, std::string& closeReason)>;

class ConnectionSet {
public:
    // An empty `allowed` lets every address in.
    ConnectionSet(std::vector<Ipv4Address> allowed, int maxClients, const ServeLog& log);
    ConnectionSet(const ConnectionSet&) = delete;
    ConnectionSet& operator=(const ConnectionSet&) = delete;

    // Accepts every connection waiting at the listener; keeps those allowed while there is room and closes the
    // others at once, each with a log line.
    void AcceptFrom(SOCKET listener);
    // Puts every connection into the set that select is to watch for reading.
    void Watch(fd_set& readable) const;
    // Reads what each connection in `readable` has sent and hands each whole request to `answer`, in the order
    // received. Closes a connection that its client closed, that broke, whose bytes are not Modbus TCP requests or
    // that `answer` gave up.
    void Serve(const fd_set& readable, const RequestHandler& answer);
    // Closes every connection, with the reason in the log.
    void CloseAll(const std::string& reason);

    size_t Count() const { return FConnections.size(); }

private:
    bool Allowed(Ipv4Address address) const;
    // Reads and answers; false when the connection is to be closed, with the reason.
    bool ServeOne(Connection& connection, const RequestHandler& answer, std::string& closeReason);
    void LogClosing(const Connection& connection, const std::string& reason) const;

    std::vector<Ipv4Address> FAllowed;
    size_t FMaxClients;
    const ServeLog& FLog;
    std::list<Connection> FConnections;
};

} // namespace kio::serve
