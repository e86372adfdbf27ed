// kio service install and uninstall: the program copied where only administrators write, the configuration and the
// log folder with their access lists, the names copy, the service registered with least privilege, and the event
// source; uninstall takes all of that back, the configuration and logs only with --purge.
#include "EventLog.h"
#include "ServiceCommands.h"

#include "kio/BenchNames.h"
#include "kio/CommandError.h"
#include "kio/Console.h"

#include "board/CodePages.h"
#include "board/SignalNames.h"
#include "platform/FileReplacement.h"
#include "platform/SystemMessage.h"

#include <aclapi.h>
#include <sddl.h>

namespace kio::service {

namespace {

// SYSTEM and Administrators full control, the service's account (LocalService) and Users read; not inherited from
// the folder above, so nothing looser stays.
const wchar_t* const ConfigurationAccess = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;LS)(A;;FR;;;BU)";
// The log folder: the same, but the service's account may also write (modify: no change of rights), and files made
// in it inherit that.
const wchar_t* const LogFolderAccess = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;LS)(A;OICI;FR;;;BU)";

std::wstring Wide(const std::string& text) {
    return board::Utf8ToUtf16(text);
}

// A security descriptor made from SDDL, given back with LocalFree.
struct LocalDescriptorTraits {
    using Handle = PSECURITY_DESCRIPTOR;
    static PSECURITY_DESCRIPTOR None() { return nullptr; }
    static bool Holds(PSECURITY_DESCRIPTOR descriptor) { return descriptor != nullptr; }
    static void Close(PSECURITY_DESCRIPTOR descriptor) { LocalFree(descriptor); }
};

void SetAccess(const std::string& path, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR made = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &made, nullptr))
        throw CommandError(ExitServiceFailed,
                           "cannot make the access list: " + platform::SystemMessage(GetLastError()));
    const platform::Owned<LocalDescriptorTraits> descriptor(made);
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor.Get(), &present, &dacl, &defaulted);
    std::wstring wide = Wide(path);
    const DWORD result = SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT,
                                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                               nullptr, dacl, nullptr);
    if (result != ERROR_SUCCESS)
        RefuseServiceCall("install", "set the access list of " + path, result);
}

void MakeFolder(const std::string& path) {
    if (!CreateDirectoryW(Wide(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        RefuseServiceCall("install", "make the folder " + path, GetLastError());
}

void CopyInto(const std::string& from, const std::string& to) {
    if (!CopyFileW(Wide(from).c_str(), Wide(to).c_str(), FALSE)) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            throw CommandError(ExitServiceFailed, to + " is in use: stop the service first (kio service stop)");
        RefuseServiceCall("install", "copy " + from + " to " + to, error);
    }
}

// Installed without --config and none there yet: the service starts with kio serve's defaults.
void WriteEmptyConfiguration(const std::string& path) {
    const DWORD error = platform::ReplaceFileContent(
        path, "; kio service configuration: sections [board], [modbus], [mqtt] and [http], keys named as kio "
              "serve's options.\r\n");
    if (error != 0)
        RefuseServiceCall("install", "write " + path, error);
}

std::string RunningProgram() {
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    if (length == 0 || length >= std::size(path))
        throw CommandError(ExitServiceFailed, "cannot tell where kio.exe itself is");
    return board::Utf16ToUtf8(path);
}

// The installed command line: the program's path quoted, so that a space in it cannot run another program.
std::wstring ServiceCommandLine(const ServiceLocations& at, const std::string& name) {
    return Wide("\"" + at.Program() + "\" service run --config \"" + at.Configuration() + "\" --name " + name);
}

void Configure(SC_HANDLE service, const ServiceRequest& request) {
    std::wstring description = Wide(ServiceDescription);
    SERVICE_DESCRIPTIONW describe{description.data()};
    SERVICE_DELAYED_AUTO_START_INFO delayed{request.Manual ? FALSE : TRUE};
    // Restart after 5 s, 30 s, then 60 s for every later failure; the count starts again after a day without one.
    SC_ACTION actions[] = {{SC_ACTION_RESTART, 5000}, {SC_ACTION_RESTART, 30000}, {SC_ACTION_RESTART, 60000}};
    SERVICE_FAILURE_ACTIONSW failure{24 * 60 * 60, nullptr, nullptr, static_cast<DWORD>(std::size(actions)), actions};
    if (!ChangeServiceConfig2W(service, SERVICE_CONFIG_DESCRIPTION, &describe) ||
        !ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, &failure))
        RefuseServiceCall("install", "configure the service " + request.Name, GetLastError());
    // A service manager that does not know the delayed start (Wine 8: "invalid level") starts the service with the
    // others at boot, which is still automatic.
    if (!request.Manual && !ChangeServiceConfig2W(service, SERVICE_CONFIG_DELAYED_AUTO_START_INFO, &delayed) &&
        GetLastError() != ERROR_INVALID_LEVEL)
        RefuseServiceCall("install", "configure the service " + request.Name, GetLastError());
}

void Register(const ServiceLocations& at, const ServiceRequest& request) {
    const platform::OwnedServiceHandle manager =
        OpenServiceManager(SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE, "install");
    const std::wstring name = Wide(request.Name);
    const std::wstring commandLine = ServiceCommandLine(at, request.Name);
    const std::wstring display = Wide(ServiceDisplayName);
    const std::wstring account = Wide(ServiceAccount);
    const DWORD start = request.Manual ? SERVICE_DEMAND_START : SERVICE_AUTO_START;
    platform::OwnedServiceHandle service(CreateServiceW(
        manager.Get(), name.c_str(), display.c_str(), SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS, start,
        SERVICE_ERROR_NORMAL, commandLine.c_str(), nullptr, nullptr, nullptr, account.c_str(), L""));
    if (!service && GetLastError() == ERROR_SERVICE_EXISTS) {
        // Installed again: the same service brought up to date in place.
        service = OpenNamedService(manager.Get(), request.Name, SERVICE_ALL_ACCESS, "install");
        if (!ChangeServiceConfigW(service.Get(), SERVICE_WIN32_OWN_PROCESS, start, SERVICE_ERROR_NORMAL,
                                  commandLine.c_str(), nullptr, nullptr, nullptr, account.c_str(), L"",
                                  display.c_str()))
            RefuseServiceCall("install", "change the service " + request.Name, GetLastError());
    } else if (!service) {
        RefuseServiceCall("install", "create the service " + request.Name, GetLastError());
    }
    Configure(service.Get(), request);
}

} // namespace

void ProtectConfiguration(const std::string& path) {
    SetAccess(path, ConfigurationAccess);
}

int InstallService(const ServiceRequest& request) {
    // The rights first, before anything is copied.
    OpenServiceManager(SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE, "install");
    const ServiceLocations at = InstalledLocations();
    const std::string programFiles = at.ProgramFolder.substr(0, at.ProgramFolder.rfind('\\'));
    MakeFolder(programFiles);
    MakeFolder(at.ProgramFolder);
    const std::string self = RunningProgram();
    if (CompareStringOrdinal(Wide(self).c_str(), -1, Wide(at.Program()).c_str(), -1, TRUE) != CSTR_EQUAL)
        CopyInto(self, at.Program());
    // The names as this user sees them (IoBench.INI beside kio, else the registry), for the service's account.
    board::WriteNamesToIni(at.Names(), LoadBenchNames());

    MakeFolder(at.DataFolder);
    if (!request.Config.empty())
        CopyInto(request.Config, at.Configuration());
    else if (GetFileAttributesW(Wide(at.Configuration()).c_str()) == INVALID_FILE_ATTRIBUTES)
        WriteEmptyConfiguration(at.Configuration());
    ProtectConfiguration(at.Configuration());
    MakeFolder(at.LogFolder);
    SetAccess(at.LogFolder, LogFolderAccess);

    Register(at, request);
    if (!InstallEventSource(Wide(at.Program())))
        RefuseServiceCall("install", "register the event source", GetLastError());
    StandardOutput().WriteLine("installed the service " + request.Name + " (" + ServiceDisplayName +
                               "): " + at.Program() + ", configuration " + at.Configuration());
    return ExitDone;
}

int UninstallService(const ServiceRequest& request) {
    const platform::OwnedServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT, "uninstall");
    const platform::OwnedServiceHandle service =
        OpenNamedService(manager.Get(), request.Name, SERVICE_STOP | SERVICE_QUERY_STATUS | DELETE, "uninstall");
    SERVICE_STATUS status{};
    if (ControlService(service.Get(), SERVICE_CONTROL_STOP, &status)) {
        for (int i = 0;
             i < 100 && QueryServiceStatus(service.Get(), &status) && status.dwCurrentState != SERVICE_STOPPED; ++i)
            Sleep(100);
    }
    if (!DeleteService(service.Get()) && GetLastError() != ERROR_SERVICE_MARKED_FOR_DELETE)
        RefuseServiceCall("uninstall", "delete the service " + request.Name, GetLastError());
    RemoveEventSource();
    const ServiceLocations at = InstalledLocations();
    DeleteFileW(Wide(at.Program()).c_str());
    DeleteFileW(Wide(at.Names()).c_str());
    RemoveDirectoryW(Wide(at.ProgramFolder).c_str());
    if (request.Purge) {
        DeleteFileW(Wide(at.Configuration()).c_str());
        for (int n = 1; n < 5; ++n)
            DeleteFileW(Wide(at.Log() + "." + std::to_string(n)).c_str());
        DeleteFileW(Wide(at.Log()).c_str());
        DeleteFileW(Wide(at.Status()).c_str());
        RemoveDirectoryW(Wide(at.LogFolder).c_str());
        RemoveDirectoryW(Wide(at.DataFolder).c_str());
    }
    StandardOutput().WriteLine("removed the service " + request.Name +
                               (request.Purge ? ", its configuration and logs" : "; its configuration and logs stay"));
    return ExitDone;
}

} // namespace kio::service
