/*
 * Reads string values from the registry through one open key at a time. OpenKeyReadOnly must
 * succeed first; without an open key, ValueExists gives false and ReadString gives "".
 */
#include "Registry.h"

#include <vector>

namespace vcl {

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    // The old key is closed even if the new one fails to open, so a failure leaves no key open.
    CloseKey();
    std::string path = key;
    // Paths are relative to RootKey, so "\Software" is opened as "Software".
    if (!path.empty() && path.front() == '\\')
        path.erase(0, 1);
    HKEY opened = nullptr;
    if (RegOpenKeyExA(RootKey, path.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    FCurrentKey = opened;
    return true;
}

void TRegistry::CloseKey() {
    if (!FCurrentKey)
        return;
    RegCloseKey(FCurrentKey);
    FCurrentKey = nullptr;
}

bool TRegistry::ValueExists(const std::string& name) const {
    return FCurrentKey &&
           RegQueryValueExA(FCurrentKey, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (!FCurrentKey)
        return std::string();
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(FCurrentKey, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return std::string();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException("Invalid data type for '" + name + "'");
    // One spare zero byte, so a value stored without its terminator still ends inside the buffer.
    std::vector<char> data;
    LONG result;
    // The value may grow between the calls; ERROR_MORE_DATA then comes with the new size in size,
    // and the read is repeated with a larger buffer. The type may have changed as well, hence the
    // second check below.
    do {
        data.assign(size + 1, '\0');
        result =
            RegQueryValueExA(FCurrentKey, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (result == ERROR_MORE_DATA);
    if (result != ERROR_SUCCESS)
        return std::string();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException("Invalid data type for '" + name + "'");
    size_t length = 0;
    while (length < size && length < data.size() && data[length] != '\0')
        ++length;
    return std::string(data.data(), length);
}

} // namespace vcl
