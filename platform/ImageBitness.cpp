#include "platform/ImageBitness.h"

#include "platform/ImageBytes.h"
#include "platform/OwnedHandle.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// The DOS header starts with "MZ" and holds at 0x3C the offset of the PE header, which is "PE\0\0" followed by the
// 16-bit machine; all fields little-endian.
constexpr size_t DosHeaderSize = 64;
constexpr size_t PeOffsetField = 0x3C;
constexpr size_t SignatureAndMachineSize = 6;
// A PE header further into the file than this is taken for a damaged offset rather than read.
constexpr uint32_t LargestPeOffset = 1 << 20;

constexpr uint16_t MachineI386 = 0x014C;
constexpr uint16_t MachineAmd64 = 0x8664;

} // namespace

int ImageBitsOfHeader(const std::string& bytes) {
    if (bytes.size() < DosHeaderSize || bytes.compare(0, 2, "MZ") != 0)
        return 0;
    const uint32_t peOffset = LittleEndianField(bytes, PeOffsetField, 4);
    if (peOffset > LargestPeOffset || bytes.size() < peOffset + SignatureAndMachineSize ||
        bytes.compare(peOffset, 4, std::string("PE\0\0", 4)) != 0)
        return 0;
    switch (LittleEndianField(bytes, peOffset + 4, 2)) {
    case MachineI386:
        return 32;
    case MachineAmd64:
        return 64;
    default:
        return 0;
    }
}

int ImageBitsOfFile(const std::string& path) {
    // Win32 calls rather than a file stream, which would bring the stream library's start-up into every program that
    // loads a maker's library.
    const OwnedHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return 0;
    std::string bytes(DosHeaderSize, '\0');
    DWORD read = 0;
    if (ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == DosHeaderSize) {
        const uint32_t peOffset = std::min(LittleEndianField(bytes, PeOffsetField, 4), LargestPeOffset);
        const size_t needed = std::max(DosHeaderSize, peOffset + SignatureAndMachineSize);
        bytes.resize(needed);
        DWORD more = 0;
        if (!ReadFile(file.Get(), bytes.data() + DosHeaderSize, static_cast<DWORD>(needed - DosHeaderSize), &more,
                      nullptr))
            more = 0;
        bytes.resize(DosHeaderSize + more);
    } else {
        bytes.clear();
    }
    return ImageBitsOfHeader(bytes);
}

} // namespace platform
