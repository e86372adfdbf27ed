// kio serve's configuration file (--config FILE): which section holds which of serve's options, keys named as the
// long options ("[modbus]", "listen = 127.0.0.1:502"), and the two secrets only the file holds, sealed
// (mqtt-password, http-password). The command line wins over the file; --check prints what would be used. The
// service reads the same file with the same table.
#pragma once

#include "ServeOptions.h"

#include "kio/Arguments.h"
#include "kio/config/ConfigFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kio::serve {

// [board] device, poll, watchdog, quiet, on-stop; [modbus] listen, read-only, allow, max-clients; [mqtt] the MQTT
// options and mqtt-password (secret); [http] the HTTP options and http-password (secret, the password's hash).
const config::ConfigSections& ServeConfigSections();

// serve's command line: its options (ServeOptionDeclarations) with --config FILE and --check.
const OptionList& ServeCommandOptions();

// What kio serve runs with.
struct ServeRequest {
    ServeOptions Options;
    // The file's [board] device; --device on the command line wins over it.
    std::optional<int32_t> Device;
    // Read when --config was given.
    std::optional<config::ConfigFile> File;
    bool Check = false;
};

// The command line's values over the file's (when --config names one), checked together: a usage error
// (CommandError, exit code 1) naming file, line and key for a value of the file, or the options otherwise.
ServeRequest ServeRequestOf(const OptionValues& commandLine);
// The same with the file read already (the service's).
ServeRequest ServeRequestOf(config::ConfigFile file, const OptionValues& commandLine);

// --check's text: every section's keys with the value used and where it comes from; `words` are the command's own
// words as typed, `global` the options before or after it (--device).
std::string ServeCheckReport(const ServeRequest& request, const std::vector<std::string>& words,
                             const GlobalOptions& global);

} // namespace kio::serve
