// A small file read whole (a configuration, a password file, a PEM certificate): one reader for every such file, so
// that each says the same of a file that is not there, cannot be read, or is far longer than its kind ever is.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace platform {

struct FileContent {
    std::string Bytes;
    // 0 when read whole; else the system's error code (ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when it is not
    // there, ERROR_FILE_TOO_LARGE when it is longer than asked).
    DWORD Error = 0;

    bool Absent() const { return Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND; }
};

// The file at `path` (UTF-8), at most `mostBytes` long.
FileContent ReadFileContent(const std::string& path, size_t mostBytes = 1024 * 1024);

} // namespace platform
