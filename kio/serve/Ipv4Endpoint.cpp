#include "Ipv4Endpoint.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace kio::serve {

namespace {

// The port: a decimal number 0 to 65535 without a sign or a leading zero.
std::optional<uint16_t> PortOf(const std::string& text) {
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

// A part with a leading zero ("127.0.0.01"), which some readers take for octal: what it means would depend on who
// reads it.
bool HasLeadingZero(const std::string& text) {
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        const size_t end = dot == std::string::npos ? text.size() : dot;
        if (end - start > 1 && text[start] == '0')
            return true;
        if (dot == std::string::npos)
            return false;
        start = dot + 1;
    }
}

} // namespace

std::optional<Ipv4Address> ParseIpv4Address(const std::string& text) {
    // InetPton reads dotted decimal only (four parts 0 to 255), never a host name; the text must be all of it.
    if (text.find('\0') != std::string::npos || HasLeadingZero(text))
        return std::nullopt;
    IN_ADDR address{};
    if (InetPtonA(AF_INET, text.c_str(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

std::optional<Ipv4Endpoint> ParseIpv4Endpoint(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const std::optional<Ipv4Address> address = ParseIpv4Address(text.substr(0, colon));
    const std::optional<uint16_t> port = PortOf(text.substr(colon + 1));
    if (!address || !port)
        return std::nullopt;
    return Ipv4Endpoint{*address, *port};
}

std::string Ipv4AddressText(Ipv4Address address) {
    return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
           std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::string Ipv4EndpointText(const Ipv4Endpoint& endpoint) {
    return Ipv4AddressText(endpoint.Address) + ":" + std::to_string(endpoint.Port);
}

bool IsLoopback(Ipv4Address address) {
    return address >> 24 == 127;
}

} // namespace kio::serve
