// What kio serve is told on its command line: which faces it shows (Modbus TCP, MQTT, HTTP), where, whom it lets in and
// what it lets them do.
#pragma once

#include "Ipv4Endpoint.h"
#include "http/HttpOptions.h"
#include "mqtt/MqttOptions.h"

#include "kio/Options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kio::serve {

constexpr Ipv4Endpoint DefaultListen{0x7F000001, 502};
constexpr int DefaultMaxClients = 16;
// Every connection is one socket in the select() sets, which hold FD_SETSIZE beside the listener.
constexpr int MostClients = 1000;
constexpr int64_t DefaultPollMilliseconds = 100;

struct ServeOptions {
    // Modbus TCP is served unless only other faces are asked for (--mqtt or --http without --listen).
    bool Modbus = true;
    // Port 0 lets the system choose a free one.
    Ipv4Endpoint Listen = DefaultListen;
    // Every write function answered with "illegal function"; nothing is written.
    bool ReadOnly = false;
    // The client addresses let in; empty lets in every one.
    std::vector<Ipv4Address> Allowed;
    int MaxClients = DefaultMaxClients;
    // Every output switched off once no request has come for so long.
    std::optional<int64_t> WatchdogMilliseconds;
    // How often the board is read for the faces that publish its changes (MQTT, HTTP's event streams).
    int64_t PollMilliseconds = DefaultPollMilliseconds;
    std::optional<mqtt::MqttOptions> Mqtt;
    http::HttpOptions Http;
    // Only errors in the log.
    bool Quiet = false;
    // --on-stop off: every output switched off before the faces close (Ctrl+C, the service's stop); leave: as they are.
    bool SwitchOffOnStop = false;
};

// serve's options as declared for the command line and --help; a settings file's keys are the same names.
const OptionList& ServeOptionDeclarations();

// What the values given say, checked together: --read-only and --watchdog exclude each other (a read-only server
// switches nothing, and the watchdog would switch the outputs off). A usage error (CommandError) otherwise.
ServeOptions ServeOptionsOf(const OptionValues& values);

} // namespace kio::serve
