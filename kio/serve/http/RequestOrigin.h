// Whom a request comes from, judged by its Host, Origin and Sec-Fetch-Site headers before anything else is done:
// another site's page may not switch the board through a visitor's browser, and a DNS name turned to 127.0.0.1
// (DNS rebinding) may not reach a server that asks no password.
#pragma once

#include "Problem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kio::serve::http {

// The listening side of the connection the request came on.
struct ListenerSide {
    uint16_t Port = 0;
    // HTTPS: origins are https://.
    bool Secure = false;
    // A server on loopback without a password: Host must name the machine itself ("localhost", "[::1]" or a
    // 127.0.0.0/8 address) with the port, since nothing else keeps a rebound DNS name out.
    bool LocalHostsOnly = false;
};

struct OriginHeaders {
    std::string Method;
    // Each header as received; nothing when the request has none.
    std::optional<std::string> Host;
    std::optional<std::string> Origin;
    std::optional<std::string> FetchSite;
};

// Nothing when the request may go on. Otherwise 400 for a missing or malformed Host, 403 for a Host that a
// local-only server does not answer, and 403 for a request that changes state (any method but GET and HEAD) from
// another origin: an Origin other than this scheme, host and port (also "null"), or Sec-Fetch-Site other than
// "same-origin" or "none". A request without Origin (curl, scripts) is not cross-site.
std::optional<Problem> CheckRequestOrigin(const OriginHeaders& request, const ListenerSide& listener);

} // namespace kio::serve::http
