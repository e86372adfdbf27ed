// Data sealed with DPAPI for this machine (CryptProtectData with CRYPTPROTECT_LOCAL_MACHINE): any account on this
// machine can unseal it, no other machine can, so a service's secret in a file copied elsewhere is worth nothing.
// crypt32 is delay-loaded (a known DLL, so from the system folder) at the first call, so a program that never seals
// anything does not load it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace platform {

// The sealed bytes; nothing when the system refuses (GetLastError tells why).
std::optional<std::string> ProtectForMachine(const std::string& plain);
// The bytes sealed by ProtectForMachine; nothing when they were not sealed on this machine or were altered.
std::optional<std::string> UnprotectForMachine(const std::string& sealed);

} // namespace platform
