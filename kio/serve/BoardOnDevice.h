// The register map's board: the device kio settled on, through the bound USB library.
#pragma once

#include "RegisterMap.h"

#include "board/DeviceLine.h"

#include <cstdint>

namespace kio::serve {

class BoardOnDevice : public BoardAccess {
public:
    explicit BoardOnDevice(int32_t device) : FDevice(device) {}

    board::SignalRead Read() override;
    int32_t Write(int output, bool on) override;
    // One QueryDeviceInfo: the board's product identifier and name.
    board::DeviceInfo Describe();

private:
    int32_t FDevice;
};

} // namespace kio::serve
