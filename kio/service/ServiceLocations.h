// Where the installed service lives: the program where only administrators write, its configuration and logs where
// the service's account may read (the configuration) and write (the logs).
#pragma once

#include <string>

namespace kio::service {

constexpr const char* DefaultServiceName = "KorvelKio";
constexpr const char* ServiceDisplayName = "Korvel kio";
constexpr const char* ServiceDescription =
    "Serves the Korvel USB IO board over Modbus TCP, MQTT and HTTP as its configuration file says (kio serve).";
constexpr const char* ServiceAccount = "NT AUTHORITY\\LocalService";

struct ServiceLocations {
    // %ProgramFiles%\Korvel USB IO\Service: kio.exe and the names copy IoBench.INI beside it.
    std::string ProgramFolder;
    // %ProgramData%\Korvel USB IO: kio-service.ini.
    std::string DataFolder;
    // %ProgramData%\Korvel USB IO\logs: kio-service.log, its older files and kio-service.status.
    std::string LogFolder;

    std::string Program() const { return ProgramFolder + "\\kio.exe"; }
    std::string Names() const { return ProgramFolder + "\\IoBench.INI"; }
    std::string Configuration() const { return DataFolder + "\\kio-service.ini"; }
    std::string Log() const { return LogFolder + "\\kio-service.log"; }
    std::string Status() const { return LogFolder + "\\kio-service.status"; }
};

// From the system's own folders (SHGetFolderPathW, shell32 loaded from the system folder), never from the
// environment, which the user may set to anything.
ServiceLocations InstalledLocations();

// The running service's folders, from the configuration its installed command line names (which only an
// administrator registers) and the program it runs: without shell32, whose loading costs a service's start about
// 30 ms under Wine.
ServiceLocations RunningLocations(const std::string& configuration);

} // namespace kio::service
