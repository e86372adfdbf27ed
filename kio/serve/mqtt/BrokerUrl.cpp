/*
 * Takes a broker address apart into TLS flag, host and port, and writes it back as text for
 * messages. ParseBrokerUrl goes from left to right: scheme, forbidden parts, host, port; the first
 * fault fills `problem` and ends the parse. IsLoopbackHost and PlainBrokerWarning then judge the
 * parsed result. Their brackets rule is shared: Host is kept bare, and BrokerUrlText puts the
 * brackets back.
 */
#include "BrokerUrl.h"

#include "kio/serve/Ipv4Endpoint.h"

#include <algorithm>
#include <cctype>

namespace kio::serve::mqtt {

namespace {

const char* const UrlForm = "give mqtt://HOST[:PORT] or mqtts://HOST[:PORT]";

// "bad broker address "...": ", without the address when it holds an "@": what precedes it may be a password.
std::string BadAddress(const std::string& text) {
    if (text.find('@') != std::string::npos)
        return "bad broker address: ";
    return "bad broker address \"" + text + "\": ";
}

std::string Lowered(std::string text) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which
    // bytes beyond ASCII can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Plain ranges, not isalnum, so that the locale cannot let other letters in.
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Labels of letters, digits and inner hyphens, 1 to 63 characters each, 253 in all (RFC 1123); a dotted IPv4
// address is such a name too.
bool IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253)
        return false;
    size_t start = 0;
    // The bound includes host.size() so that a trailing dot yields one more, empty label and is
    // refused: for "a." start becomes 2, equal to the size. For "a" it becomes 2, beyond the size
    // of 1, and the loop ends.
    while (start <= host.size()) {
        const size_t dot = std::min(host.find('.', start), host.size());
        const std::string label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        if (!std::all_of(label.begin(), label.end(), [](char c) { return IsAlnum(c) || c == '-'; }))
            return false;
        start = dot + 1;
    }
    return true;
}

// Hexadecimal groups, colons and dots (an IPv4 tail); the system's resolver decides the rest.
bool IsIpv6Text(const std::string& host) {
    return host.size() >= 2 && host.find(':') != std::string::npos && std::all_of(host.begin(), host.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
           });
}

std::optional<uint16_t> ParsePort(const std::string& text) {
    // Five digits at most keep stoul from throwing; refusing a leading zero also rules out port 0.
    // What remains, such as 65536, falls to the range check below.
    if (text.empty() || text.size() > 5 || text.front() == '0' ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long port = std::stoul(text);
    if (port > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(port);
}

} // namespace

std::optional<BrokerUrl> ParseBrokerUrl(const std::string& text, std::string& problem) {
    BrokerUrl url;
    const size_t schemeEnd = text.find("://");
    // Without "://" the scheme is empty and is refused below, so the substr at schemeEnd + 3 runs
    // only with a valid position.
    const std::string scheme = schemeEnd == std::string::npos ? "" : Lowered(text.substr(0, schemeEnd));
    if (scheme == "mqtts")
        url.Tls = true;
    else if (scheme != "mqtt") {
        problem = BadAddress(text) + UrlForm;
        return std::nullopt;
    }
    // The scheme's default port, replaced at the end when the address names one.
    url.Port = url.Tls ? TlsPort : PlainPort;
    std::string rest = text.substr(schemeEnd + 3);
    if (rest.find('@') != std::string::npos) {
        problem = BadAddress(text) + "a user name or password does not go into the address; give --mqtt-user, and "
                                     "the password in --mqtt-password-file or KIO_MQTT_PASSWORD";
        return std::nullopt;
    }
    if (rest.find_first_of("/?#") != std::string::npos) {
        problem = BadAddress(text) + "nothing follows the port; " + UrlForm;
        return std::nullopt;
    }
    std::string portText;
    bool hasPort = false;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos) {
            problem = BadAddress(text) + "an IPv6 address ends with ]";
            return std::nullopt;
        }
        // For "[::1]:1884" close is 4, so Host is the 3 characters "::1" and the text after the
        // bracket is ":1884".
        url.Host = rest.substr(1, close - 1);
        const std::string after = rest.substr(close + 1);
        if (!after.empty() && after.front() == ':') {
            hasPort = true;
            portText = after.substr(1);
        } else if (!after.empty()) {
            problem = BadAddress(text) + UrlForm;
            return std::nullopt;
        }
        if (!IsIpv6Text(url.Host)) {
            problem = BadAddress(text) + "\"" + url.Host + "\" is not an IPv6 address";
            return std::nullopt;
        }
    } else {
        // The first colon ends the host, so an IPv6 address without brackets does not pass:
        // "fe80::1" gives host "fe80" and port ":1".
        const size_t colon = rest.find(':');
        url.Host = rest.substr(0, colon);
        if (colon != std::string::npos) {
            hasPort = true;
            portText = rest.substr(colon + 1);
        }
        if (!IsHostName(url.Host)) {
            problem = BadAddress(text) +
                      (url.Host.empty() ? std::string(UrlForm) : "\"" + url.Host + "\" is not a host name");
            return std::nullopt;
        }
    }
    if (hasPort) {
        const std::optional<uint16_t> port = ParsePort(portText);
        if (!port) {
            problem = BadAddress(text) + "the port is a number from 1 to 65535";
            return std::nullopt;
        }
        url.Port = *port;
    }
    return url;
}

std::string BrokerUrlText(const BrokerUrl& url) {
    // Only an IPv6 host can hold a colon, as IsHostName lets none through. The port is written
    // even when it is the default.
    const std::string host = url.Host.find(':') != std::string::npos ? "[" + url.Host + "]" : url.Host;
    return std::string(url.Tls ? "mqtts://" : "mqtt://") + host + ":" + std::to_string(url.Port);
}

bool IsLoopbackHost(const std::string& host) {
    if (Lowered(host) == "localhost" || host == "::1")
        return true;
    // Text that is no IPv4 address gives nothing, and the host counts as another machine.
    const std::optional<Ipv4Address> address = ParseIpv4Address(host);
    return address && IsLoopback(*address);
}

// An empty result means there is nothing to warn of.
std::string PlainBrokerWarning(const BrokerUrl& url) {
    if (url.Tls || IsLoopbackHost(url.Host))
        return "";
    return BrokerUrlText(url) +
           " is plain MQTT to another machine: the login and every command travel in the clear, where anyone on the "
           "way can read and change them (mqtts:// encrypts them and checks the broker).";
}

} // namespace kio::serve::mqtt
