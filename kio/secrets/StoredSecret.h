// How a secret stands in a configuration file: "dpapi:" and the base64 of its DPAPI seal for this machine
// (platform/DataProtection). The file then holds nothing a reader on another machine, or a backup, can use.
#pragma once

#include <optional>
#include <string>

namespace kio::secrets {

constexpr const char* ProtectedPrefix = "dpapi:";

// Whether the value is written in the protected form (not whether it can be unprotected here).
bool IsProtectedForm(const std::string& value);
// "dpapi:<base64>"; nothing when the system refuses to seal.
std::optional<std::string> ProtectSecret(const std::string& secret);
// The secret of a "dpapi:<base64>" value; nothing when it is not of that form or was not sealed on this machine.
std::optional<std::string> RevealSecret(const std::string& stored);

} // namespace kio::secrets
