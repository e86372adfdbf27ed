/*
 * Passes the register map's reads and output writes on to the board signal functions.
 */
#include "BoardOnDevice.h"

#include "board/SignalIo.h"

namespace kio::serve {

board::SignalRead BoardOnDevice::Read() {
    return board::ReadAllSignals(FDevice);
}

int32_t BoardOnDevice::Write(int output, bool on) {
    return board::WriteOutput(FDevice, output, on);
}

} // namespace kio::serve
