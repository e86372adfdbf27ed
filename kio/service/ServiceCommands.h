// kio service ACTION: what each action does, one file each, and what they share. The command's entry in
// Commands.cpp declares the options; RunService picks the action by its first operand.
#pragma once

#include "EventLog.h"
#include "RotatingLog.h"
#include "ServiceLocations.h"
#include "StopSignal.h"

#include "kio/Commands.h"
#include "kio/config/ConfigFile.h"

#include "platform/ServiceHandle.h"

#include <functional>
#include <string>
#include <vector>

namespace kio::service {

// --config, --name, --purge, --manual as the command line and --help know them.
const OptionList& ServiceOptionDeclarations();

// What the command line said, checked: the action and its operand.
struct ServiceRequest {
    std::string Action;
    // The secret's name for "secret".
    std::string Secret;
    std::string Name = DefaultServiceName;
    // Empty: the installed configuration (install: none given, kept or made empty).
    std::string Config;
    bool Purge = false;
    // Installed to start only when asked rather than at boot.
    bool Manual = false;
};
ServiceRequest ServiceRequestOf(const OptionValues& options, const std::vector<std::string>& operands);

int InstallService(const ServiceRequest& request);
int UninstallService(const ServiceRequest& request);
int StartService(const ServiceRequest& request);
int StopService(const ServiceRequest& request);
int ServiceStatus(const ServiceRequest& request);
int StoreSecret(const ServiceRequest& request);
// The installed command line's action: runs under the service manager (StartServiceCtrlDispatcherW).
int RunAsService(const ServiceRequest& request);

// The section that holds the secret of that name ("mqtt" for mqtt-password).
const char* SectionOfSecret(const std::string& secret);

// The installed configuration's access list (SYSTEM and Administrators full, LocalService and Users read) set on
// the file, as install does; a file replaced in one step takes its folder's list instead.
void ProtectConfiguration(const std::string& path);

// The service manager opened with `access`; without the rights a CommandError with ExitNotAdministrator that says
// so for `action`.
platform::OwnedServiceHandle OpenServiceManager(DWORD access, const std::string& action);
// The service of that name; ExitServiceFailed "is not installed" when there is none.
platform::OwnedServiceHandle OpenNamedService(SC_HANDLE manager, const std::string& name, DWORD access,
                                              const std::string& action);
// "the service manager refused to <what>: <system's reason>", or the rights sentence for ERROR_ACCESS_DENIED.
[[noreturn]] void RefuseServiceCall(const std::string& action, const std::string& what, DWORD error);

// The sections of the service's configuration file and their options: the serve command's table.
const config::ConfigSections& ServiceConfigSections();

// Where the running service tells what happens: its log file (the console log's lines), the Event Log (warnings and
// errors), and the status file's faces once they listen.
struct ServiceReporting {
    RotatingLog& Log;
    EventLog& Events;
    std::function<void(const std::string& faces)> FacesListening;
};

// The service's work once it runs: the serve loop with the configuration's faces, until `stop` is raised. Returns
// an exit code of ExitCodes.h (0 for a clean stop), which the service reports as its service-specific exit code; a
// face that cannot start is a CommandError with its own (ExitPortInUse).
int RunServeAsService(const config::ConfigFile& configuration, StopSignal& stop, const ServiceReporting& reporting);

} // namespace kio::service
