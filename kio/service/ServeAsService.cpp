// Where the service meets kio serve: the sections of its configuration file and the serve loop it runs. Until the
// serve command's faces are wired here, the sections take no keys and the service runs until it is told to stop.
#include "ServiceCommands.h"

namespace kio::service {

int RunServeAsService(const config::ConfigFile&, StopSignal& stop) {
    // Until the serve loop is wired here: the service runs and answers stop.
    WaitForSingleObject(stop.Event(), INFINITE);
    return ExitDone;
}

const config::ConfigSections& ServiceConfigSections() {
    static const config::ConfigSections sections = {
        {"board", {}, {}},
        {"modbus", {}, {}},
        {"mqtt", {}, {}},
        {"http", {}, {}},
    };
    return sections;
}

} // namespace kio::service
