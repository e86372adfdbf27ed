// What the running service tells `kio service status` beyond the service manager's state and process id: a small
// INI file in the log folder, rewritten whole (platform/FileReplacement) whenever it changes:
//   [status]
//   config = C:\ProgramData\Korvel USB IO\kio-service.ini
//   faces = modbus 127.0.0.1:502, mqtt mqtt://broker:1883, http 127.0.0.1:8080
//   last-error = <the sentence of the last error, empty while none>
// The service writes config and last-error; the serve loop adds the faces once they listen.
#pragma once

#include <string>

namespace kio::service {

struct ServiceStatusRecord {
    std::string Config;
    std::string Faces;
    std::string LastError;
};

// The file's text for that record.
std::string StatusFileText(const ServiceStatusRecord& record);
// The record in that text; fields the text lacks stay empty.
ServiceStatusRecord ParseStatusFile(const std::string& text);

// Written in one step; false when it cannot be (the service goes on).
bool WriteStatusFile(const std::string& path, const ServiceStatusRecord& record);
// Empty fields when there is no such file.
ServiceStatusRecord ReadStatusFile(const std::string& path);

} // namespace kio::service
