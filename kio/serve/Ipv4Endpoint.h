// IPv4 addresses and endpoints as kio serve takes them on its command line and names them in its log: dotted
// decimal only ("127.0.0.1", "127.0.0.1:502"), never a host name, so that what listens and who is let in never
// depends on a name service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kio::serve {

// An address in host byte order: 127.0.0.1 is 0x7F000001.
using Ipv4Address = uint32_t;

struct Ipv4Endpoint {
    Ipv4Address Address = 0;
    uint16_t Port = 0;
};

// Four decimal numbers 0 to 255 separated by dots, each without a sign or a leading zero; nothing otherwise.
std::optional<Ipv4Address> ParseIpv4Address(const std::string& text);
// ADDRESS:PORT, the port 0 to 65535 in decimal without a leading zero; nothing otherwise.
std::optional<Ipv4Endpoint> ParseIpv4Endpoint(const std::string& text);

std::string Ipv4AddressText(Ipv4Address address);
std::string Ipv4EndpointText(const Ipv4Endpoint& endpoint);

// 127.0.0.0/8, which never leaves the machine.
bool IsLoopback(Ipv4Address address);

} // namespace kio::serve
