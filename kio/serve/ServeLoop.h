// kio serve's faces on a settled device until told to stop: the one loop that the console's kio serve and the
// service both run, each with its own log sink and stop.
#pragma once

#include "ServeLog.h"
#include "ServeOptions.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace kio::serve {

struct ServeStop {
    // Set when serving is to end: Ctrl+C's event in a console, the service's stop signal.
    HANDLE Event = nullptr;
    // Who stopped it, for the last line: "Ctrl+C, Ctrl+Break or the console closing".
    std::string By;
};

// Told once every face listens: "modbus 127.0.0.1:502, http 127.0.0.1:8080, mqtt mqtt://broker:1883".
using FacesListening = std::function<void(const std::string& faces)>;

// Starts the faces the options ask for and serves until `stop` is set, then switches the outputs off if the options
// say so and closes every face (MQTT publishes offline). A face that cannot start is a CommandError: ExitPortInUse,
// ExitBrokerRefused, or a usage error for settings a library cannot use.
void ServeFaces(const ServeOptions& options, int32_t device, const ServeLog& log, const ServeStop& stop,
                const FacesListening& listening);

} // namespace kio::serve
