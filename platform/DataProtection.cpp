#include "DataProtection.h"

#include "OwnedHandle.h"

#include <dpapi.h>

namespace platform {

namespace {

// The blob the system made, given back with LocalFree.
struct LocalMemoryTraits {
    using Handle = BYTE*;
    static BYTE* None() { return nullptr; }
    static bool Holds(BYTE* memory) { return memory != nullptr; }
    static void Close(BYTE* memory) { LocalFree(memory); }
};

DATA_BLOB BlobOf(const std::string& bytes) {
    return DATA_BLOB{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

std::string BytesOf(const DATA_BLOB& blob) {
    const Owned<LocalMemoryTraits> owned(blob.pbData);
    return std::string(reinterpret_cast<const char*>(blob.pbData), blob.cbData);
}

// Never a dialog: a service has no one to answer it.
constexpr DWORD MachineFlags = CRYPTPROTECT_LOCAL_MACHINE | CRYPTPROTECT_UI_FORBIDDEN;

} // namespace

std::optional<std::string> ProtectForMachine(const std::string& plain) {
    DATA_BLOB in = BlobOf(plain);
    DATA_BLOB out{0, nullptr};
    if (!CryptProtectData(&in, L"kio", nullptr, nullptr, nullptr, MachineFlags, &out))
        return std::nullopt;
    return BytesOf(out);
}

std::optional<std::string> UnprotectForMachine(const std::string& sealed) {
    DATA_BLOB in = BlobOf(sealed);
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, MachineFlags, &out))
        return std::nullopt;
    return BytesOf(out);
}

} // namespace platform
