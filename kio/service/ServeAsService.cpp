// Where the service meets kio serve: the sections of its configuration file are serve's own, and the service runs
// serve's loop (ServeFaces) with the configuration's faces until the service manager stops it. The log's lines go
// to the service's rotated log file as they would go to the console, its warnings and errors also to the Event Log.
// The signal names are the copy of IoBench.INI that install put beside the installed kio.exe.
#include "KioMessages.h"
#include "ServiceCommands.h"

#include "kio/BoardSession.h"
#include "kio/serve/ServeConfig.h"
#include "kio/serve/ServeLoop.h"

namespace kio::service {

int RunServeAsService(const config::ConfigFile& configuration, StopSignal& stop, const ServiceReporting& reporting) {
    const serve::ServeRequest request = serve::ServeRequestOf(configuration, OptionValues{});
    BindUsbLibrary();
    GlobalOptions global;
    global.Device = request.Device;
    const int32_t device = SettleDevice(global);
    RotatingLog& file = reporting.Log;
    EventLog& events = reporting.Events;
    const serve::ServeLog log(request.Options.Quiet, [&file, &events](serve::LogLevel level, const std::string& line,
                                                                      const std::string& text) {
        file.WriteLine(line);
        if (level == serve::LogLevel::Warning)
            events.Report(EVENTLOG_WARNING_TYPE, MSG_SERVICE_WARNING, text);
        else if (level == serve::LogLevel::Error)
            events.Report(EVENTLOG_ERROR_TYPE, MSG_SERVICE_ERROR, text);
    });
    serve::ServeFaces(request.Options, device, log, {stop.Event(), "the service manager"}, reporting.FacesListening);
    return ExitDone;
}

const config::ConfigSections& ServiceConfigSections() {
    return serve::ServeConfigSections();
}

} // namespace kio::service
