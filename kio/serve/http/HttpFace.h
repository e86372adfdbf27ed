// kio serve's HTTP face: the thin adapter over libwebsockets. The library is driven from the server's one select
// loop (external poll): it tells the sockets it wants watched into a table of this face's, the loop puts them into
// its sets, and what select found ready is handed back to the library. What a request asks is decided by the pure
// routes (Routes.h) after the size and origin checks; the board is read and switched here, on the loop's thread.
// The event streams take what the server's poller reads while one is open; pulses end by the loop's own wait.
#pragma once

#include "HttpOptions.h"
#include "PasswordFile.h"

#include "kio/serve/BoardOnDevice.h"
#include "kio/serve/ServeLog.h"

#include "board/SignalIo.h"
#include "board/SignalNames.h"

#include <winsock2.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kio::serve::http {

struct FaceSettings {
    // Where plain HTTP and HTTPS listen; nothing: that listener is not started.
    std::optional<Ipv4Endpoint> Http;
    std::optional<Ipv4Endpoint> Https;
    // HTTPS's certificate chain and private key, PEM files.
    std::string CertificateFile;
    std::string KeyFile;
    // The password's hash and the tokens' (the password file's content); nothing: no password, loopback only.
    std::optional<Credentials> PasswordFile;
    // --read-only: writes are answered 403.
    bool ReadOnly = false;
    // kio's version, for the page's heading.
    std::string SoftwareVersion;
    // Connections at once (--max-clients); one more is closed as soon as it is accepted.
    int MaxClients = 16;
};

class HttpFace {
public:
    // Starts listening; a runtime_error when an address cannot be taken or the certificate or key does not load.
    HttpFace(const FaceSettings& settings, BoardOnDevice& board, const ServeLog& log);
    ~HttpFace();
    HttpFace(const HttpFace&) = delete;
    HttpFace& operator=(const HttpFace&) = delete;

    // The ports HTTP and HTTPS listen on (the ones the system chose for port 0); 0 for a listener not started.
    uint16_t Port() const;
    uint16_t HttpsPort() const;
    // Requests that passed the size, origin and credential checks and were routed, since the start.
    uint64_t RequestsCarriedOut() const;
    // The library's sockets, as it asked them watched.
    void Watch(fd_set& readable, fd_set& writable, fd_set& failed) const;
    // Hands what select found ready to the library, then lets it do its timed work.
    void Serve(const fd_set& readable, const fd_set& writable, const fd_set& failed);
    // Pulses whose time is over are switched off; keep-alive comments go to streams that were quiet for long.
    void Tick(uint64_t now);
    // Until the library's next timer (it always keeps one armed) or a pulse's end, whichever comes first.
    std::optional<uint64_t> MillisecondsLeft(uint64_t now) const;

    // kio serve stops: a pulse under way ends now rather than never, so that no output is left on by it.
    void Stop();

    // Whether an event stream is open: the server's poller reads the board for it then.
    bool WantsPolls() const;
    // A poll of the board: what changed since the last one, and reads that start to fail or work again, go to every
    // open event stream.
    void Polled(const board::SignalRead& read);

    class Library;

private:
    std::unique_ptr<Library> FLibrary;
};

} // namespace kio::serve::http
