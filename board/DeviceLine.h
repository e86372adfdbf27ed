// What is known of one device index after a scan, and the line that the device selection list shows for it.
#pragma once

#include <cstdint>
#include <string>

namespace board {

// Characters offered to the library for a device name.
constexpr int32_t DeviceNameBufferSize = 256;

// The product identifiers the bench works with.
constexpr int32_t FirstSupportedProduct = 0x8010;
constexpr int32_t LastSupportedProduct = 0x801F;
bool IsSupportedProduct(int32_t productId);
// "0x8010 to 0x801F".
std::string SupportedProductsText();

// A product identifier as the programs show it: "0x8011", at least four hexadecimal digits in upper case.
std::string ProductIdText(int32_t productId);

struct DeviceInfo {
    int Index = 0;
    // Reported in the device mask of GetDevices.
    bool Present = false;
    // QueryDeviceInfo succeeded, so the product identifier and the name below mean something.
    bool Answered = false;
    int32_t ProductId = 0;
    // The first (returned name length) characters of the name buffer, at most the whole buffer.
    std::string Name;

    // Present, answering and of a supported product: the only kind of device that may be chosen.
    bool Supported() const { return Present && Answered && IsSupportedProduct(ProductId); }
};

// An index with no device.
DeviceInfo AbsentDevice(int index);

// A present device from what QueryDeviceInfo gave: its result, the product identifier, the name buffer (of
// DeviceNameBufferSize characters) and the returned name length. A failed query tells nothing, so such a device is
// never supported.
DeviceInfo PresentDevice(int index, int32_t queryResult, int32_t productId, const char* nameBuffer, int32_t nameLength);

struct DeviceLine {
    std::string Text;
    // The device may be chosen.
    bool Compatible = false;
};

// "0: <no device at this index>", "1: USB-ZEPR-16", "2: USB-ZEPR-32 <not for this sample>", or for a device that
// did not answer "3: <device does not answer> <not for this sample>".
DeviceLine LineOf(const DeviceInfo& device);

} // namespace board
