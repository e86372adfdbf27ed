// Reading the registry through a key opened for reading only. The registry calls are bound from the system's
// advapi32.dll when a key is first opened, so that a program that never reads the registry (a console program that
// finds its names in an INI file) does not load that library at its start.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace platform {

class RegistryKey {
public:
    // Opens an existing key below `root` for reading; never creates it. A leading "\" of the path is ignored. The key
    // is not open (IsOpen) when it is missing, may not be read, or the registry calls cannot be bound.
    RegistryKey(HKEY root, const std::string& path);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool IsOpen() const { return FKey != nullptr; }
    bool HasValue(const std::string& name) const;
    // A string value (plain or expandable, taken as stored, up to its first zero character); "" for a missing or empty
    // value or a key that is not open; nothing for a value of another type.
    std::optional<std::string> ReadString(const std::string& name) const;

private:
    HKEY FKey = nullptr;
};

} // namespace platform
