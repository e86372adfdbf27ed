#include "platform/RegistryKey.h"

#include "platform/SafeLibraryLoad.h"

#include <vector>

namespace platform {

namespace {

struct RegistryCalls {
    decltype(&::RegOpenKeyExA) OpenKey = nullptr;
    decltype(&::RegQueryValueExA) QueryValue = nullptr;
    decltype(&::RegCloseKey) CloseKey = nullptr;
    bool Bound() const { return OpenKey && QueryValue && CloseKey; }
};

const RegistryCalls& Registry() {
    static const RegistryCalls calls = [] {
        RegistryCalls bound;
        if (HMODULE library = LoadSystemLibrary("advapi32.dll")) {
            bound.OpenKey = LookUpEntry<decltype(bound.OpenKey)>(library, "RegOpenKeyExA");
            bound.QueryValue = LookUpEntry<decltype(bound.QueryValue)>(library, "RegQueryValueExA");
            bound.CloseKey = LookUpEntry<decltype(bound.CloseKey)>(library, "RegCloseKey");
        }
        return bound;
    }();
    return calls;
}

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

} // namespace

RegistryKey::RegistryKey(HKEY root, const std::string& path) {
    const RegistryCalls& registry = Registry();
    const char* relative = path.c_str() + (!path.empty() && path.front() == '\\' ? 1 : 0);
    if (!registry.Bound() || registry.OpenKey(root, relative, 0, KEY_READ, &FKey) != ERROR_SUCCESS)
        FKey = nullptr;
}

RegistryKey::~RegistryKey() {
    if (FKey)
        Registry().CloseKey(FKey);
}

bool RegistryKey::HasValue(const std::string& name) const {
    return FKey && Registry().QueryValue(FKey, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::optional<std::string> RegistryKey::ReadString(const std::string& name) const {
    if (!FKey)
        return std::string();
    const RegistryCalls& registry = Registry();
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (registry.QueryValue(FKey, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return std::string();
    if (!IsStringType(type))
        return std::nullopt;
    // One spare zero byte, so a value stored without its terminator still ends inside the buffer.
    std::vector<char> data;
    LONG result;
    do {
        data.assign(size + 1, '\0');
        result = registry.QueryValue(FKey, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (result == ERROR_MORE_DATA);
    if (result != ERROR_SUCCESS)
        return std::string();
    if (!IsStringType(type))
        return std::nullopt;
    size_t length = 0;
    while (length < size && length < data.size() && data[length] != '\0')
        ++length;
    return std::string(data.data(), length);
}

} // namespace platform
