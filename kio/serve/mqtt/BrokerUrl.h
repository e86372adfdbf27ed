// Where the broker is, as kio serve takes it on its command line: mqtt://HOST[:PORT] in the clear, mqtts://HOST[:PORT]
// over TLS, and nothing else (no user or password in the address, no path, no query), so that a credential never
// travels on a command line that a process list shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kio::serve::mqtt {

constexpr uint16_t PlainPort = 1883;
constexpr uint16_t TlsPort = 8883;

struct BrokerUrl {
    bool Tls = false;
    // A host name, a dotted IPv4 address or an IPv6 address (given in brackets, kept without them).
    std::string Host;
    uint16_t Port = PlainPort;
};

// The URL's parts, or nothing with `problem` saying what is wrong in words for the user.
std::optional<BrokerUrl> ParseBrokerUrl(const std::string& text, std::string& problem);

// The address as the log names it: "mqtts://broker.example:8883", "mqtt://[::1]:1883".
std::string BrokerUrlText(const BrokerUrl& url);

// localhost, 127.0.0.0/8 and ::1: a broker there is on this machine, so plain MQTT to it never crosses a network.
bool IsLoopbackHost(const std::string& host);

// The warning for plain MQTT to a broker on another machine, or the empty text (TLS, or a loopback broker).
std::string PlainBrokerWarning(const BrokerUrl& url);

} // namespace kio::serve::mqtt
