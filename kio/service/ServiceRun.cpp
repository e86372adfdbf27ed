// kio service run: the installed command line. The service manager starts it; it connects back through
// StartServiceCtrlDispatcherW, whose thread calls ServiceMain, and answers stop, shutdown and interrogate. The state
// goes RUNNING once the configuration is read and every face listens, STOPPED with kio's exit code as the
// service-specific one when it cannot run; the log file, the status file and the Event Log tell why.
#include "EventLog.h"
#include "KioMessages.h"
#include "RotatingLog.h"
#include "ServiceCommands.h"
#include "StatusFile.h"

#include "kio/CommandError.h"

#include "board/CodePages.h"

#include <memory>

namespace kio::service {

namespace {

// What ServiceMain and the control handler share: the dispatcher's callbacks take no context of ours.
struct RunningService {
    ServiceRequest Request;
    SERVICE_STATUS_HANDLE StatusHandle = nullptr;
    SERVICE_STATUS Status{SERVICE_WIN32_OWN_PROCESS, SERVICE_START_PENDING, 0, NO_ERROR, 0, 0, 0};
    StopSignal Stop;
    int ExitCode = ExitDone;
};
RunningService* Running = nullptr;

void Report(DWORD state, DWORD waitHintMilliseconds = 0) {
    SERVICE_STATUS& status = Running->Status;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
    status.dwWaitHint = waitHintMilliseconds;
    status.dwCheckPoint = state == SERVICE_RUNNING || state == SERVICE_STOPPED ? 0 : status.dwCheckPoint + 1;
    if (state == SERVICE_STOPPED && Running->ExitCode != ExitDone) {
        status.dwWin32ExitCode = ERROR_SERVICE_SPECIFIC_ERROR;
        status.dwServiceSpecificExitCode = static_cast<DWORD>(Running->ExitCode);
    }
    SetServiceStatus(Running->StatusHandle, &status);
}

DWORD WINAPI ControlHandler(DWORD control, DWORD, void*, void*) {
    switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
        // The faces are closed within 5 s (the serve loop's promise).
        Report(SERVICE_STOP_PENDING, 5000);
        Running->Stop.Raise();
        return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
        SetServiceStatus(Running->StatusHandle, &Running->Status);
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

std::string NowText() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[32];
    snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute, now.wSecond);
    return text;
}

void WINAPI ServiceMain(DWORD, LPWSTR*) {
    Running->StatusHandle =
        RegisterServiceCtrlHandlerExW(board::Utf8ToUtf16(Running->Request.Name).c_str(), &ControlHandler, nullptr);
    if (!Running->StatusHandle)
        return;
    Report(SERVICE_START_PENDING, 10000);
    const ServiceLocations at = RunningLocations(Running->Request.Config);
    RotatingLog log(at.Log());
    EventLog events;
    ServiceStatusRecord record{Running->Request.Config, "", ""};
    try {
        const config::ConfigFile configuration =
            config::LoadConfigFile(Running->Request.Config, ServiceConfigSections());
        WriteStatusFile(at.Status(), record);
        log.WriteLine(NowText() + " service " + Running->Request.Name + " started with " + configuration.Path);
        events.Report(EVENTLOG_INFORMATION_TYPE, MSG_SERVICE_STARTED, configuration.Path);
        // Running once every face listens, so that kio service start tells a face that cannot start (a port in
        // use) as the service not starting.
        const ServiceReporting reporting{log, events, [&](const std::string& faces) {
                                             record.Faces = faces;
                                             WriteStatusFile(at.Status(), record);
                                             Report(SERVICE_RUNNING);
                                         }};
        Running->ExitCode = RunServeAsService(configuration, Running->Stop, reporting);
    } catch (const CommandError& error) {
        Running->ExitCode = error.ExitCode();
        record.LastError = error.what();
    } catch (const std::exception& error) {
        Running->ExitCode = ExitBoardFailed;
        record.LastError = error.what();
    }
    if (Running->ExitCode != ExitDone) {
        if (record.LastError.empty())
            record.LastError = "kio exit code " + std::to_string(Running->ExitCode);
        log.WriteLine(NowText() + " error: " + record.LastError);
        events.Report(EVENTLOG_ERROR_TYPE, MSG_SERVICE_FAILED, record.LastError);
    } else {
        log.WriteLine(NowText() + " service " + Running->Request.Name + " stopped");
        events.Report(EVENTLOG_INFORMATION_TYPE, MSG_SERVICE_STOPPED);
    }
    record.Faces.clear();
    WriteStatusFile(at.Status(), record);
    Report(SERVICE_STOPPED);
}

} // namespace

int RunAsService(const ServiceRequest& request) {
    if (request.Config.empty())
        throw UsageError("kio service run needs --config FILE");
    const auto running = std::make_unique<RunningService>();
    running->Request = request;
    Running = running.get();
    std::wstring name = board::Utf8ToUtf16(request.Name);
    const SERVICE_TABLE_ENTRYW table[] = {{name.data(), &ServiceMain}, {nullptr, nullptr}};
    const bool dispatched = StartServiceCtrlDispatcherW(table) != FALSE;
    const DWORD error = GetLastError();
    Running = nullptr;
    if (!dispatched && error == ERROR_FAILED_SERVICE_CONTROLLER_CONNECT)
        throw UsageError("kio service run is started by the service manager, not from a console: use kio service "
                         "start, or kio serve --config FILE in a console");
    if (!dispatched)
        RefuseServiceCall("run", "connect the service", error);
    return running->ExitCode;
}

} // namespace kio::service
