// Exceptions and small system helpers (files, paths, the system beep).
#pragma once

#include <stdexcept>
#include <string>

namespace vcl {

// Base of every error the component layer raises; the message is shown as it stands in the error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

class EOSError : public Exception {
public:
    EOSError(const std::string& message, unsigned long errorCode) : Exception(message), ErrorCode(errorCode) {}
    unsigned long ErrorCode;
};

// The system ran out of a limited resource (timers, handles).
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// Raises EOSError for GetLastError() with the system's own text for it.
[[noreturn]] void RaiseLastOSError();
std::string SysErrorMessage(unsigned long errorCode);

std::string IntToStr(long long value);
// Upper-case hexadecimal digits, at least `digits` of them.
std::string IntToHex(unsigned long long value, int digits);
bool FileExists(const std::string& path);
std::string ChangeFileExt(const std::string& path, const std::string& extension);
std::string ExtractFilePath(const std::string& path);
// Full path of the running executable.
std::string ApplicationExeName();
// The system's default beep.
void Beep();

} // namespace vcl
