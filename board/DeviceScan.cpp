/*
 * Asks the USB library which devices exist and settles which one to serve. ChooseDevice first
 * tries the library's own designation and scans only when that fails; the number of supported
 * devices then decides the outcome.
 */
#include "board/DeviceScan.h"

#include "TRELUSB.h"

namespace board {

static_assert(DesignatedDevice == TRELUSB_DESIGNATED_DEVICE);

bool LibraryDesignatesDevice() {
    return QueryDeviceInfo(DesignatedDevice, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
}

DeviceInfo QueryDevice(int32_t index) {
    int32_t productId = 0;
    // Goes in as the room in the buffer and comes back as the name's length.
    int32_t nameLength = DeviceNameBufferSize;
    char name[DeviceNameBufferSize] = {};
    const int32_t result = QueryDeviceInfo(index, &productId, &nameLength, name, nullptr, nullptr);
    return PresentDevice(index, result, productId, name, nameLength);
}

DeviceScan ScanDevices() {
    DeviceScan scan;
    // Bit n stands for index n: a mask of 5 queries devices 0 and 2 and leaves the other six
    // absent.
    const int32_t mask = GetDevices();
    for (int index = 0; index < ListedDevices; ++index)
        scan[index] = mask & (1 << index) ? QueryDevice(index) : AbsentDevice(index);
    return scan;
}

std::vector<int> SupportedDevices(const DeviceScan& scan) {
    std::vector<int> supported;
    for (const DeviceInfo& device : scan) {
        if (device.Supported())
            supported.push_back(device.Index);
    }
    return supported;
}

DeviceChoice ChooseDevice() {
    // Device keeps its default, DesignatedDevice, when none or several are supported, so Result
    // must be checked first.
    DeviceChoice choice;
    if (LibraryDesignatesDevice()) {
        choice.Result = DeviceChoice::Outcome::Designated;
        return choice;
    }
    const std::vector<int> supported = SupportedDevices(ScanDevices());
    if (supported.size() == 1) {
        choice.Result = DeviceChoice::Outcome::OnlySupported;
        choice.Device = supported.front();
    } else if (supported.empty()) {
        choice.Result = DeviceChoice::Outcome::NoneSupported;
    } else {
        choice.Result = DeviceChoice::Outcome::SeveralSupported;
        choice.Candidates = supported;
    }
    return choice;
}

} // namespace board
