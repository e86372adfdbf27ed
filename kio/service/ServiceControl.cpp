// kio service start, stop and status: asked of the service manager, with the status file for what it cannot tell.
#include "ServiceCommands.h"
#include "StatusFile.h"

#include "kio/CommandError.h"
#include "kio/Console.h"

#include "board/CodePages.h"

#include <string>
#include <vector>

namespace kio::service {

namespace {

// The seven states are distinct values, not flags, so a switch is enough. The default keeps the
// result from being null, which matters because callers build a std::string from it.
const char* StateName(DWORD state) {
    switch (state) {
    case SERVICE_STOPPED:
        return "stopped";
    case SERVICE_START_PENDING:
        return "starting";
    case SERVICE_STOP_PENDING:
        return "stopping";
    case SERVICE_RUNNING:
        return "running";
    case SERVICE_CONTINUE_PENDING:
        return "continuing";
    case SERVICE_PAUSE_PENDING:
        return "pausing";
    case SERVICE_PAUSED:
        return "paused";
    default:
        return "unknown";
    }
}

// The meaning of one of kio's exit codes, as --help lists it.
std::string MeaningOf(DWORD code) {
    // The listed codes are cast to DWORD because the service manager hands the code back as one. A
    // code that is not in the list still yields a text with its number.
    for (const ExitCodeMeaning& meaning : ExitCodeMeanings()) {
        if (static_cast<DWORD>(meaning.Code) == code)
            return meaning.Meaning;
    }
    return "exit code " + std::to_string(code);
}

// Never returns a half-filled status: a failed query throws through RefuseServiceCall. The handle
// needs SERVICE_QUERY_STATUS.
SERVICE_STATUS_PROCESS StatusOf(SC_HANDLE service, const std::string& action) {
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                              &needed))
        RefuseServiceCall(action, "tell the service's state", GetLastError());
    return status;
}

// Polls the state while it is `pending`, at most `seconds`; every 20 ms, since a service starts in about 0.2 s.
SERVICE_STATUS_PROCESS AwaitState(SC_HANDLE service, DWORD pending, int seconds, const std::string& action) {
    // Asked once before the loop, so a service that has already left the pending state is reported
    // without any sleep.
    SERVICE_STATUS_PROCESS status = StatusOf(service, action);
    // 50 rounds of 20 ms make a second, so 30 seconds are 1500 rounds, plus the time the queries
    // take. The loop also ends when time runs out, with the state still pending, so the caller
    // must check what it gets.
    for (int i = 0; i < seconds * 50 && status.dwCurrentState == pending; ++i) {
        Sleep(20);
        status = StatusOf(service, action);
    }
    return status;
}

// The service-specific case is tested first: there dwWin32ExitCode is only a marker, and the real
// code is in dwServiceSpecificExitCode. An empty result means no error, and callers use that to
// leave out the separator.
std::string ExitExplanation(const SERVICE_STATUS_PROCESS& status) {
    if (status.dwWin32ExitCode == ERROR_SERVICE_SPECIFIC_ERROR)
        return "kio exit code " + std::to_string(status.dwServiceSpecificExitCode) + ": " +
               MeaningOf(status.dwServiceSpecificExitCode);
    if (status.dwWin32ExitCode != NO_ERROR)
        return "system error " + std::to_string(status.dwWin32ExitCode);
    return {};
}

} // namespace

int StartService(const ServiceRequest& request) {
    const platform::OwnedServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT, "start");
    const platform::OwnedServiceHandle service =
        OpenNamedService(manager.Get(), request.Name, SERVICE_START | SERVICE_QUERY_STATUS, "start");
    // A service already running counts as success, and the line printed below then names its
    // existing process.
    if (!StartServiceW(service.Get(), 0, nullptr) && GetLastError() != ERROR_SERVICE_ALREADY_RUNNING)
        RefuseServiceCall("start", "start the service " + request.Name, GetLastError());
    // StartServiceW returns before the service is up, hence the wait. If the service gives up
    // while starting, its state leaves START_PENDING and the wait ends early.
    const SERVICE_STATUS_PROCESS status = AwaitState(service.Get(), SERVICE_START_PENDING, 30, "start");
    // Covers both a service that stopped again and one still starting after 30 seconds. The
    // explanation follows the state, as in "(stopped; system error 5)".
    if (status.dwCurrentState != SERVICE_RUNNING)
        throw CommandError(ExitServiceFailed,
                           "the service " + request.Name + " did not start (" + StateName(status.dwCurrentState) +
                               (ExitExplanation(status).empty() ? "" : "; ") + ExitExplanation(status) + ")");
    StandardOutput().WriteLine("started the service " + request.Name + ", process " +
                               std::to_string(status.dwProcessId));
    return ExitDone;
}

int StopService(const ServiceRequest& request) {
    const platform::OwnedServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT, "stop");
    const platform::OwnedServiceHandle service =
        OpenNamedService(manager.Get(), request.Name, SERVICE_STOP | SERVICE_QUERY_STATUS, "stop");
    // ControlService requires this structure, but it shows only the moment of the request; the
    // outcome is taken from the polling below.
    SERVICE_STATUS ignored{};
    // A service that is not running is no error here: the state is then STOPPED and the command
    // reports success.
    if (!ControlService(service.Get(), SERVICE_CONTROL_STOP, &ignored) && GetLastError() != ERROR_SERVICE_NOT_ACTIVE)
        RefuseServiceCall("stop", "stop the service " + request.Name, GetLastError());
    const SERVICE_STATUS_PROCESS status = AwaitState(service.Get(), SERVICE_STOP_PENDING, 30, "stop");
    // A service still stopping after 30 seconds is reported as a failure, though the stop request
    // stands and it may yet finish.
    if (status.dwCurrentState != SERVICE_STOPPED)
        throw CommandError(ExitServiceFailed,
                           "the service " + request.Name + " did not stop (" + StateName(status.dwCurrentState) + ")");
    StandardOutput().WriteLine("stopped the service " + request.Name);
    return ExitDone;
}

// Joins two sources: state, process and exit code come from the service manager, while
// configuration, faces and a further error text come from the status file.
int ServiceStatus(const ServiceRequest& request) {
    const platform::OwnedServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT, "status");
    const platform::OwnedServiceHandle service =
        OpenNamedService(manager.Get(), request.Name, SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG, "status");
    const SERVICE_STATUS_PROCESS status = StatusOf(service.Get(), "status");
    const ServiceStatusRecord record = ReadStatusFile(InstalledLocations().Status());
    // Process and faces are shown only while the service runs, so faces left in the record of an
    // ended run do not look live.
    const bool running = status.dwCurrentState == SERVICE_RUNNING;
    std::string lastError = ExitExplanation(status);
    // Both errors are kept when both exist: "system error 5" and a recorded "x" become "system
    // error 5; x".
    if (!record.LastError.empty())
        lastError += (lastError.empty() ? "" : "; ") + record.LastError;
    // The six lines appear in this order whatever the state, with "-" where there is nothing to
    // tell, so a reader can rely on each name being there.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"service", request.Name},
        {"state", StateName(status.dwCurrentState)},
        {"process", running ? std::to_string(status.dwProcessId) : "-"},
        {"configuration", record.Config.empty() ? InstalledLocations().Configuration() : record.Config},
        {"faces", running && !record.Faces.empty() ? record.Faces : "-"},
        {"last error", lastError.empty() ? "-" : lastError},
    };
    for (const auto& [name, value] : lines)
        StandardOutput().WriteLine(name + "\t" + value);
    // Also returned for a stopped service: the exit code says that the status could be read, not
    // that the service runs.
    return ExitDone;
}

} // namespace kio::service
