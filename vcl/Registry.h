// Registry access through an open key (read only), over the platform's registry key.
#pragma once

#include "SysUtils.h"

#include <windows.h>

#include <memory>
#include <string>

namespace platform {
class RegistryKey;
}

namespace vcl {

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class TRegistry {
public:
    // The access asked for when keys are opened (KEY_READ to read values only).
    explicit TRegistry(REGSAM access = KEY_ALL_ACCESS);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;
    // Opens an existing key for reading only; never creates it. False when it cannot be opened.
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();
    bool ValueExists(const std::string& name) const;
    // A string value; a missing or empty value gives "". A value of another type raises
    // ERegistryException "Invalid data type for '<name>'".
    std::string ReadString(const std::string& name) const;

private:
    REGSAM FAccess;
    std::unique_ptr<platform::RegistryKey> FCurrentKey;
};

} // namespace vcl
