#include "BoardOnDevice.h"

#include "board/DeviceScan.h"
#include "board/SignalIo.h"

namespace kio::serve {

board::SignalRead BoardOnDevice::Read() {
    return board::ReadAllSignals(FDevice);
}

int32_t BoardOnDevice::Write(int output, bool on) {
    return board::WriteOutput(FDevice, output, on);
}

board::DeviceInfo BoardOnDevice::Describe() {
    return board::QueryDevice(FDevice);
}

} // namespace kio::serve
