// Reading the fields of a Windows image file (a program or a library) from its bytes. Used inside the platform only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The unsigned little-endian field of `size` bytes (at most 4) at `at`; the caller has checked that it lies inside.
inline uint32_t LittleEndianField(const std::string& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The same, or false when the field does not lie wholly inside the bytes.
inline bool ReadLittleEndianField(const std::string& bytes, size_t at, size_t size, uint32_t& value) {
    if (at > bytes.size() || bytes.size() - at < size)
        return false;
    value = LittleEndianField(bytes, at, size);
    return true;
}

} // namespace platform
