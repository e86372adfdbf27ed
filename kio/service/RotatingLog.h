// The service's log file: the same lines as the console log, appended, and rotated before a line would take the
// file beyond its limit: kio-service.log becomes kio-service.log.1, .1 becomes .2, and so on; the oldest beyond the
// files kept is deleted. A service left alone for years so holds at most limit × files bytes of log.
#pragma once

#include "platform/OwnedHandle.h"

#include <cstdint>
#include <string>

namespace kio::service {

constexpr uint64_t LogLimitBytes = 1024 * 1024;
// The current file and four older ones.
constexpr int LogFilesKept = 5;

class RotatingLog {
public:
    // `path` in UTF-8; its folder must exist. Opened at the first line.
    explicit RotatingLog(std::string path, uint64_t limitBytes = LogLimitBytes, int filesKept = LogFilesKept);

    // Appends the line and CR LF; false when the file cannot be written (the line is lost, the service goes on).
    bool WriteLine(const std::string& line);

    const std::string& Path() const { return FPath; }
    // "<path>.<n>" for n from 1: the older files.
    std::string OlderPath(int n) const { return FPath + "." + std::to_string(n); }

private:
    bool Open();
    void Rotate();

    std::string FPath;
    uint64_t FLimit;
    int FFilesKept;
    platform::OwnedHandle FFile;
    uint64_t FSize = 0;
};

} // namespace kio::service
