/*
 * Turns Win32 error codes into exceptions and wraps numbers, paths and file queries in string
 * helpers that keep no state between calls.
 */
#include "SysUtils.h"

#include "platform/SystemMessage.h"

#include <windows.h>

namespace vcl {

std::string SysErrorMessage(unsigned long errorCode) {
    return platform::SystemMessage(errorCode);
}

void RaiseLastOSError() {
    // Read first, because building the message makes further calls that could overwrite the
    // thread's last error.
    DWORD code = GetLastError();
    throw EOSError("System Error.  Code: " + IntToStr(code) + ".\r\n" + SysErrorMessage(code), code);
}

std::string IntToStr(long long value) {
    return std::to_string(value);
}

std::string IntToHex(unsigned long long value, int digits) {
    std::string text;
    // The body runs before the test, so zero still yields one digit. 255 with four digits gives
    // FF, then 00FF.
    do {
        text.insert(text.begin(), "0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits - static_cast<int>(text.size())), '0');
    return text;
}

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ChangeFileExt(const std::string& path, const std::string& extension) {
    // If the last match is a separator, the file name has no extension: in a.b\c the dot belongs
    // to the folder.
    size_t dot = path.find_last_of(".\\/:");
    if (dot == std::string::npos || path[dot] != '.')
        return path + extension;
    return path.substr(0, dot) + extension;
}

std::string ExtractFilePath(const std::string& path) {
    size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ApplicationExeName() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result that fills the buffer was cut short, so the size doubles and the call repeats.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void Beep() {
    MessageBeep(0);
}

} // namespace vcl
