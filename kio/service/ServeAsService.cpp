// Where the service meets kio serve: the sections of its configuration file, taken from serve's own option
// declarations, and the serve loop it runs. Until the loop is wired here, the service runs until it is told to stop;
// the MQTT and HTTP faces add their keys (and their secrets, mqtt-password and http-password) when they are wired.
#include "ServiceCommands.h"

#include "kio/serve/ServeOptions.h"

#include <initializer_list>

namespace kio::service {

namespace {

// Serve's declarations of these names, in this order; a name serve does not declare (yet) is left out.
OptionList ServeOptionsNamed(std::initializer_list<const char*> names) {
    OptionList options;
    for (const char* name : names) {
        if (const Option* option = FindOption(serve::ServeOptionDeclarations(), name))
            options.push_back(*option);
    }
    return options;
}

} // namespace

int RunServeAsService(const config::ConfigFile&, StopSignal& stop) {
    // Until the serve loop is wired here: the service runs and answers stop.
    WaitForSingleObject(stop.Event(), INFINITE);
    return ExitDone;
}

const config::ConfigSections& ServiceConfigSections() {
    static const config::ConfigSections sections = {
        {"board", ServeOptionsNamed({"watchdog", "quiet"}), {}},
        {"modbus", ServeOptionsNamed({"listen", "read-only", "allow", "max-clients"}), {}},
        {"mqtt", {}, {"mqtt-password"}},
        {"http", {}, {"http-password"}},
    };
    return sections;
}

} // namespace kio::service
