/*
 * Builds the text and the compatible flag of one row in the device selection list, from the index
 * and the outcome of a query. Each text starts with the index, and only a device that answered
 * with a supported product identifier is flagged compatible.
 */
#include "DeviceLine.h"

#include <algorithm>

namespace {
const char* const NoDeviceText = "<no device at this index>";
const char* const NoAnswerText = "<device does not answer>";
const char* const NotSupportedSuffix = " <not for this sample>";

std::string LineText(int index, const std::string& description) {
    return std::to_string(index) + ": " + description;
}
} // namespace

bool IsSupportedProduct(int32_t productId) {
    return productId >= 0x8010 && productId <= 0x801F;
}

TDeviceLine AbsentDeviceLine(int index) {
    return TDeviceLine{LineText(index, NoDeviceText), false};
}

TDeviceLine PresentDeviceLine(int index, int32_t queryResult, int32_t productId, const char* nameBuffer,
                              int32_t nameLength) {
    // Checked before the name is touched, since a failed query gives no name to show.
    if (queryResult != 0)
        return TDeviceLine{LineText(index, std::string(NoAnswerText) + NotSupportedSuffix), false};
    // The library should never report more than the buffer holds; should it, the buffer is all there is.
    std::string name(nameBuffer, static_cast<size_t>(std::clamp(nameLength, 0, DeviceNameBufferSize)));
    // Both ends count: 0x8010 and 0x801F pass, 0x8020 gets the suffix.
    if (IsSupportedProduct(productId))
        return TDeviceLine{LineText(index, name), true};
    return TDeviceLine{LineText(index, name + NotSupportedSuffix), false};
}
