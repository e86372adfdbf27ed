#include "Registry.h"

#include "platform/RegistryKey.h"

namespace vcl {

TRegistry::TRegistry(REGSAM access) : FAccess(access) {}

TRegistry::~TRegistry() = default;

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    CloseKey();
    auto opened = std::make_unique<platform::RegistryKey>(RootKey, key);
    if (!opened->IsOpen())
        return false;
    FCurrentKey = std::move(opened);
    return true;
}

void TRegistry::CloseKey() {
    FCurrentKey.reset();
}

bool TRegistry::ValueExists(const std::string& name) const {
    return FCurrentKey && FCurrentKey->HasValue(name);
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (!FCurrentKey)
        return std::string();
    const std::optional<std::string> value = FCurrentKey->ReadString(name);
    if (!value)
        throw ERegistryException("Invalid data type for '" + name + "'");
    return *value;
}

} // namespace vcl
