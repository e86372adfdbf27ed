#include "StoredSecret.h"

#include "Base64.h"

#include "platform/DataProtection.h"

namespace kio::secrets {

bool IsProtectedForm(const std::string& value) {
    return value.compare(0, std::char_traits<char>::length(ProtectedPrefix), ProtectedPrefix) == 0;
}

std::optional<std::string> ProtectSecret(const std::string& secret) {
    const std::optional<std::string> sealed = platform::ProtectForMachine(secret);
    if (!sealed)
        return std::nullopt;
    return ProtectedPrefix + Base64Encode(*sealed);
}

std::optional<std::string> RevealSecret(const std::string& stored) {
    if (!IsProtectedForm(stored))
        return std::nullopt;
    const std::optional<std::string> sealed =
        Base64Decode(stored.substr(std::char_traits<char>::length(ProtectedPrefix)));
    if (!sealed)
        return std::nullopt;
    return platform::UnprotectForMachine(*sealed);
}

} // namespace kio::secrets
