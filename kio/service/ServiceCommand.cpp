/*
 * Turns the words after kio service into a checked ServiceRequest and passes it to the function
 * for its action. PrepareService validates and stores the request in a std::any; RunService casts
 * it back and dispatches, so both must agree on the type. Bad usage ends in a UsageError before
 * the service manager is contacted. The helpers between them, shared by the actions, throw when
 * the service manager refuses, so a handle they return needs no further check.
 */
#include "ServiceCommands.h"

#include "kio/CommandError.h"

#include "board/CodePages.h"

#include "platform/SystemMessage.h"

#include <algorithm>

namespace kio {

namespace service {

namespace {

// "run" is accepted though the usage messages leave it out: it stands in the command line that
// install registers. A new action needs an entry here and a branch in RunService, which takes
// whatever is left over as "run".
const char* const Actions[] = {"install", "uninstall", "start", "stop", "status", "secret", "run"};
// The secrets kio service secret stores, and the section each goes in.
const std::pair<const char*, const char*> Secrets[] = {{"mqtt-password", "mqtt"}, {"http-password", "http"}};

} // namespace

// The list is built at the first call and lives as long as the program, so the reference stays
// valid. It is one list for all actions; which switch fits which action is checked in
// ServiceRequestOf.
const OptionList& ServiceOptionDeclarations() {
    static const OptionList options = {
        ValueOption("config", "FILE",
                    "install: the configuration to copy for the service (default: keep the installed one); secret: "
                    "the configuration to store into (default: the installed one); run: the one to run with.",
                    CheckedValue<std::string>(
                        [](const std::string& text) -> std::optional<std::string> {
                            // An empty name is turned down because an empty Config in the request
                            // means that the option was not given.
                            if (text.empty())
                                return std::nullopt;
                            return text;
                        },
                        "a file name")),
        ValueOption("name", "NAME", "The service's name (default KorvelKio).",
                    CheckedValue<std::string>(
                        [](const std::string& text) -> std::optional<std::string> {
                            // The service manager's names: no slashes, at most 256 characters.
                            if (text.empty() || text.size() > 256 || text.find_first_of("/\\") != std::string::npos)
                                return std::nullopt;
                            return text;
                        },
                        "a name without / or \\, at most 256 characters")),
        SwitchOption("purge", "uninstall: also deletes the configuration and the logs."),
        SwitchOption("manual", "install: starts only when asked (kio service start), not at boot."),
    };
    return options;
}

// Checks the operands first, then the options, and throws at the first mistake. For example
// {"secret", "mqtt-password"} fills Action and Secret, while {"start", "x"} is refused for the
// extra operand.
ServiceRequest ServiceRequestOf(const OptionValues& options, const std::vector<std::string>& operands) {
    if (operands.empty())
        throw UsageError("kio service needs an action: install, uninstall, start, stop, status or secret NAME");
    ServiceRequest request;
    request.Action = operands[0];
    // The text is compared, not the pointers, as request.Action is a std::string. Case counts:
    // "Install" is unknown.
    if (std::find(std::begin(Actions), std::end(Actions), request.Action) == std::end(Actions))
        throw UsageError("unknown service action \"" + request.Action +
                         "\"; the actions are install, uninstall, start, stop, status and secret NAME");
    if (request.Action == "secret") {
        // Must come before operands[1] is read: "secret" alone has no such element. A third
        // operand is refused too.
        if (operands.size() != 2)
            throw UsageError("kio service secret takes the secret's name: mqtt-password or http-password");
        request.Secret = operands[1];
        // This check lets StoreSecret use SectionOfSecret without handling a name that has no
        // section.
        const bool known = std::any_of(std::begin(Secrets), std::end(Secrets),
                                       [&](const auto& secret) { return request.Secret == secret.first; });
        if (!known)
            throw UsageError("kio service secret stores mqtt-password or http-password, not \"" + request.Secret +
                             "\"");
    } else if (operands.size() > 1) {
        throw UsageError("kio service " + request.Action + " takes no further arguments, not \"" + operands[1] + "\"");
    }
    request.Name = options.Find<std::string>("name").value_or(DefaultServiceName);
    request.Config = options.Find<std::string>("config").value_or("");
    request.Purge = options.Switched("purge");
    request.Manual = options.Switched("manual");
    // A misplaced switch is an error rather than ignored: kio service stop --purge ends here and
    // stops nothing.
    if (request.Purge && request.Action != "uninstall")
        throw UsageError("--purge goes with kio service uninstall only");
    if (request.Manual && request.Action != "install")
        throw UsageError("--manual goes with kio service install only");
    return request;
}

// Looks the name up in Secrets by its text, so "http-password" gives "http". The result points to
// a literal and need not be freed; an unknown name gives an empty string, not null.
const char* SectionOfSecret(const std::string& secret) {
    for (const auto& [name, section] : Secrets) {
        if (secret == name)
            return section;
    }
    return "";
}

// The two nulls mean this machine and its active service database. `action` serves only the
// wording of a refusal.
platform::OwnedServiceHandle OpenServiceManager(DWORD access, const std::string& action) {
    platform::OwnedServiceHandle manager(OpenSCManagerW(nullptr, nullptr, access));
    if (!manager)
        RefuseServiceCall(action, "open the service manager", GetLastError());
    return manager;
}

// `access` must cover all that the caller does with the handle later: StartService asks for
// SERVICE_START and also SERVICE_QUERY_STATUS, since it polls the state afterwards.
platform::OwnedServiceHandle OpenNamedService(SC_HANDLE manager, const std::string& name, DWORD access,
                                              const std::string& action) {
    platform::OwnedServiceHandle handle(OpenServiceW(manager, board::Utf8ToUtf16(name).c_str(), access));
    if (!handle) {
        // Saved at once, because later calls may overwrite the thread's last error.
        const DWORD error = GetLastError();
        if (error == ERROR_SERVICE_DOES_NOT_EXIST)
            throw CommandError(ExitServiceFailed, "the service " + name + " is not installed");
        RefuseServiceCall(action, "open the service " + name, error);
    }
    return handle;
}

// Both paths throw, so callers need no return after it. The error comes in as an argument instead
// of being read here, and `what` has to read on after "refused to".
void RefuseServiceCall(const std::string& action, const std::string& what, DWORD error) {
    if (error == ERROR_ACCESS_DENIED)
        throw CommandError(ExitNotAdministrator, "kio service " + action +
                                                     " needs an administrator's rights: run it from a command "
                                                     "prompt opened with \"Run as administrator\"");
    throw CommandError(ExitServiceFailed,
                       "the service manager refused to " + what + ": " + platform::SystemMessage(error));
}

} // namespace service

int RunService(Invocation& invocation) {
    // The cast to a reference copies nothing and throws std::bad_any_cast if Prepared holds
    // another type. The request lives inside the invocation, which has to outlast the action.
    const auto& request = std::any_cast<const service::ServiceRequest&>(invocation.Prepared);
    if (request.Action == "install")
        return service::InstallService(request);
    if (request.Action == "uninstall")
        return service::UninstallService(request);
    if (request.Action == "start")
        return service::StartService(request);
    if (request.Action == "stop")
        return service::StopService(request);
    if (request.Action == "status")
        return service::ServiceStatus(request);
    if (request.Action == "secret")
        return service::StoreSecret(request);
    // Only "run" gets here, given a request that passed ServiceRequestOf.
    return service::RunAsService(request);
}

std::any PrepareService(const OptionValues& options, const std::vector<std::string>& operands,
                        const board::SignalNameList&) {
    return service::ServiceRequestOf(options, operands);
}

} // namespace kio
