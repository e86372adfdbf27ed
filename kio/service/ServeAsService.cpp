// Where the service meets kio serve: the sections of its configuration file, taken from serve's own option
// declarations, and the serve loop it runs. Until the loop is wired here, the service runs until it is told to stop;
// the MQTT and HTTP faces add their keys (and their secrets, mqtt-password and http-password) when they are wired.
#include "ServiceCommands.h"

#include "kio/serve/ServeConfig.h"

namespace kio::service {

int RunServeAsService(const config::ConfigFile&, StopSignal& stop) {
    // Until the serve loop is wired here: the service runs and answers stop.
    WaitForSingleObject(stop.Event(), INFINITE);
    return ExitDone;
}

const config::ConfigSections& ServiceConfigSections() {
    return serve::ServeConfigSections();
}

} // namespace kio::service
