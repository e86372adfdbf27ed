// Which devices the USB library reports, and which one a program serves: the library's own choice (index -3) when
// it can make one, otherwise one that the user or the program picks from a scan of the indices 0 to 7.
#pragma once

#include "board/DeviceLine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace board {

// The device indices a scan looks at, 0 to 7.
constexpr int ListedDevices = 8;

// The device index that asks the library to designate the board itself.
constexpr int32_t DesignatedDevice = -3;

using DeviceScan = std::array<DeviceInfo, ListedDevices>;

// Whether the library can work with DesignatedDevice: QueryDeviceInfo(-3) with five null pointers returns 0.
bool LibraryDesignatesDevice();

// QueryDeviceInfo for one device index (also DesignatedDevice), as if GetDevices had reported it.
DeviceInfo QueryDevice(int32_t index);

// Calls GetDevices once, then QueryDevice for each present index from 0 to 7 in order.
DeviceScan ScanDevices();

// The indices of the supported devices of a scan, in increasing order.
std::vector<int> SupportedDevices(const DeviceScan& scan);

struct DeviceChoice {
    enum class Outcome {
        // The library designates the board: Device is DesignatedDevice.
        Designated,
        // The scan found exactly one supported device: Device is its index.
        OnlySupported,
        // The scan found no supported device.
        NoneSupported,
        // The scan found more than one: Candidates holds their indices, in increasing order.
        SeveralSupported,
    };
    Outcome Result = Outcome::NoneSupported;
    int32_t Device = DesignatedDevice;
    std::vector<int> Candidates;
};

// The device a program serves without asking anyone: DesignatedDevice when the library designates one, else the
// only supported device of a scan; else none, or several to choose from.
DeviceChoice ChooseDevice();

} // namespace board
