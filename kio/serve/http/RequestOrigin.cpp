/*
 * Decides from a request's headers whether it may go on, as a defence against other sites' pages
 * reaching the server through a visitor's browser. The Host header is checked for every method; a
 * request that changes something must also pass the fetch-site and Origin checks. ParseAuthority
 * brings Host and Origin to one form, lower-case host and explicit port, so that they can be
 * compared. The first failed check gives the refusal, and nothing means go on.
 */
#include "RequestOrigin.h"

#include "kio/serve/Ipv4Endpoint.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kio::serve::http {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A host and its port as a Host header or an origin writes them; the port is the scheme's default when left out.
struct Authority {
    std::string Host;
    uint16_t Port = 0;
};

std::optional<uint16_t> ParsePort(std::string_view digits) {
    // At most five digits keeps the value to 99999, so the sum cannot overflow before the range
    // check. A leading zero is refused, though "0" alone is taken.
    if (digits.empty() || digits.size() > 5 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    unsigned long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

// "host", "host:port", "[v6]" or "[v6]:port", the host in lower case; nothing for anything else.
std::optional<Authority> ParseAuthority(std::string_view text, uint16_t defaultPort) {
    Authority authority;
    std::string_view rest;
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        // The brackets stay part of the host, which is why NamesThisMachine looks for "[::1]". For
        // "[::1]:8080" the closing bracket is at 4, the inside is "::1" and the rest ":8080".
        authority.Host = Lower(std::string(text.substr(0, close + 1)));
        rest = text.substr(close + 1);
        const std::string_view inside = text.substr(1, close - 1);
        if (inside.empty() || inside.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
            return std::nullopt;
    } else {
        const size_t colon = text.find(':');
        authority.Host = Lower(std::string(text.substr(0, colon)));
        // The colon stays in the rest, so both branches leave either nothing or a port with its
        // colon. "host:" leaves ":" and is refused for its empty port.
        rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
        if (authority.Host.empty() || !std::all_of(authority.Host.begin(), authority.Host.end(), IsHostCharacter))
            return std::nullopt;
    }
    if (rest.empty()) {
        authority.Port = defaultPort;
        return authority;
    }
    if (rest[0] != ':')
        return std::nullopt;
    const std::optional<uint16_t> port = ParsePort(rest.substr(1));
    if (!port)
        return std::nullopt;
    authority.Port = *port;
    return authority;
}

bool NamesThisMachine(const std::string& host) {
    if (host == "localhost" || host == "[::1]")
        return true;
    const std::optional<Ipv4Address> address = ParseIpv4Address(host);
    return address && IsLoopback(*address);
}

bool ChangesState(const std::string& method) {
    // Any method but these two counts as a change, unknown ones included, so a new method is
    // guarded from the start.
    return method != "GET" && method != "HEAD";
}

Problem CrossSite(const std::string& why) {
    return {403,
            "Requests that change something must come from this server's own page or from a program, " + why + "."};
}

} // namespace

std::optional<Problem> CheckRequestOrigin(const OriginHeaders& request, const ListenerSide& listener) {
    // Filling in the scheme's port makes "localhost" and "localhost:80" equal over plain HTTP.
    const uint16_t defaultPort = listener.Secure ? 443 : 80;
    if (!request.Host)
        return Problem{400, "The request has no Host header; HTTP/1.1 requires one."};
    const std::optional<Authority> host = ParseAuthority(*request.Host, defaultPort);
    if (!host)
        return Problem{400, "The Host header \"" + *request.Host + "\" is not a host name with an optional port."};
    // This stands before the method test because reading must be guarded too: a foreign name made
    // to resolve to this machine brings a page's requests here, but the Host header still carries
    // that name.
    if (listener.LocalHostsOnly && (!NamesThisMachine(host->Host) || host->Port != listener.Port))
        return Problem{403, "This server answers only requests for this machine: use http" +
                                std::string(listener.Secure ? "s" : "") +
                                "://localhost:" + std::to_string(listener.Port) + "/ or 127.0.0.1 in place of \"" +
                                *request.Host + "\". Give it a password to reach it under other names."};
    if (!ChangesState(request.Method))
        return std::nullopt;
    // Browsers send "none" when the user started the request, for example from the address bar.
    // Without the header, the Origin check below has to decide.
    if (request.FetchSite && *request.FetchSite != "same-origin" && *request.FetchSite != "none")
        return CrossSite("not from a " + *request.FetchSite + " page");
    // Programs usually send no Origin, so its absence is let through.
    if (!request.Origin)
        return std::nullopt;
    const std::string scheme = listener.Secure ? "https://" : "http://";
    const std::string origin = Lower(*request.Origin);
    // An origin of the other scheme fails here, and so does the "null" that browsers send for an
    // opaque origin.
    if (origin.compare(0, scheme.size(), scheme) != 0)
        return CrossSite("not from the origin \"" + *request.Origin + "\"");
    const std::optional<Authority> from = ParseAuthority(std::string_view(origin).substr(scheme.size()), defaultPort);
    // The origin is held against the Host the client used, not against a configured name, so the
    // page works under whatever name the server was reached by.
    if (!from || from->Host != host->Host || from->Port != host->Port)
        return CrossSite("not from the origin \"" + *request.Origin + "\"");
    return std::nullopt;
}

} // namespace kio::serve::http
