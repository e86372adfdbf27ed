/*
 * Turns the results of a device query into a DeviceInfo and then into a list line. AbsentDevice
 * and PresentDevice fill the record, Supported() judges it, and LineOf words it, so the text and
 * the Compatible flag rest on the same test.
 */
#include "board/DeviceLine.h"

#include <algorithm>
#include <cstdio>

namespace board {

namespace {
const char* const NoDeviceText = "<no device at this index>";
const char* const NoAnswerText = "<device does not answer>";
const char* const NotSupportedSuffix = " <not for this sample>";
} // namespace

bool IsSupportedProduct(int32_t productId) {
    return productId >= FirstSupportedProduct && productId <= LastSupportedProduct;
}

std::string SupportedProductsText() {
    return ProductIdText(FirstSupportedProduct) + " to " + ProductIdText(LastSupportedProduct);
}

std::string ProductIdText(int32_t productId) {
    // Room for eight hexadecimal digits and the terminating zero: a negative identifier is cast to
    // unsigned, so -1 gives "0xFFFFFFFF" and still fits.
    char text[sizeof "0x12345678"];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(productId));
    return text;
}

DeviceInfo AbsentDevice(int index) {
    DeviceInfo device;
    device.Index = index;
    return device;
}

DeviceInfo PresentDevice(int index, int32_t queryResult, int32_t productId, const char* nameBuffer,
                         int32_t nameLength) {
    DeviceInfo device;
    device.Index = index;
    device.Present = true;
    device.Answered = queryResult == 0;
    // ProductId stays 0 and Name empty, whatever the query left in its buffers.
    if (!device.Answered)
        return device;
    device.ProductId = productId;
    // The library should never report more than the buffer holds; should it, the buffer is all there is.
    device.Name.assign(nameBuffer, static_cast<size_t>(std::clamp(nameLength, 0, DeviceNameBufferSize)));
    return device;
}

DeviceLine LineOf(const DeviceInfo& device) {
    // Presence and answer are tested first, because Supported() is false in those cases too.
    std::string description;
    if (!device.Present)
        description = NoDeviceText;
    else if (!device.Answered)
        description = std::string(NoAnswerText) + NotSupportedSuffix;
    else if (device.Supported())
        description = device.Name;
    else
        description = device.Name + NotSupportedSuffix;
    return DeviceLine{std::to_string(device.Index) + ": " + description, device.Supported()};
}

} // namespace board
