/*
 * Turns dotted-decimal text into host-order numbers and back. Both parsers rest on DecimalField
 * and give nothing as soon as a part does not fit, so no partly parsed value gets out.
 */
#include "Ipv4Endpoint.h"

namespace kio::serve {

namespace {

// A decimal number of at most `digits` digits with no leading zero, at most `most`.
std::optional<uint32_t> DecimalField(const std::string& text, size_t digits, uint32_t most) {
    // Takes "0" but not "08". The digit limit also keeps the sum from overflowing: five digits
    // reach 99999 at most.
    if (text.empty() || text.size() > digits || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > most)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Ipv4Address> ParseIpv4Address(const std::string& text) {
    Ipv4Address address = 0;
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const size_t dot = text.find('.', start);
        const bool last = part == 3;
        // The first three parts must end at a dot and the fourth must not: "1.2.3" fails at the
        // third part, "1.2.3.4.5" at the fourth.
        if (last != (dot == std::string::npos))
            return std::nullopt;
        const std::optional<uint32_t> octet =
            DecimalField(text.substr(start, last ? std::string::npos : dot - start), 3, 255);
        if (!octet)
            return std::nullopt;
        address = address << 8 | *octet;
        start = dot + 1;
    }
    return address;
}

std::optional<Ipv4Endpoint> ParseIpv4Endpoint(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const std::optional<Ipv4Address> address = ParseIpv4Address(text.substr(0, colon));
    const std::optional<uint32_t> port = DecimalField(text.substr(colon + 1), 5, 65535);
    if (!address || !port)
        return std::nullopt;
    return Ipv4Endpoint{*address, static_cast<uint16_t>(*port)};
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
