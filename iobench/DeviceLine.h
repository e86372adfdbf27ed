// What the device selection list says about one device index.
#pragma once

#include <cstdint>
#include <string>

// The device indices the selection list offers, 0 to 7.
constexpr int ListedDevices = 8;
// Characters offered to the library for a device name.
constexpr int32_t DeviceNameBufferSize = 256;

// The product identifiers this bench works with: 0x8010 to 0x801F.
bool IsSupportedProduct(int32_t productId);

struct TDeviceLine {
    std::string Text;
    bool Compatible = false;
};

// The line for an index with no device.
TDeviceLine AbsentDeviceLine(int index);

// The line for a present device from what QueryDeviceInfo gave: its result, the product identifier, the name buffer
// and the returned name length. A failed query tells nothing, so the device is never taken as supported then.
TDeviceLine PresentDeviceLine(int index, int32_t queryResult, int32_t productId, const char* nameBuffer,
                              int32_t nameLength);
