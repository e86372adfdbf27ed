/*
 * Wraps the USB library's calls: device and result pass through unchanged, and the bytes become
 * SignalStates only on success.
 */
#include "board/SignalIo.h"

#include "TRELUSB.h"

namespace board {

SignalRead ReadAllSignals(int32_t device) {
    ReadBackBuffer bytes{};
    SignalRead read;
    read.Result = DIO_ReadAll(device, bytes.data());
    // On failure States stays empty, which makes Succeeded() false.
    if (read.Result == 0)
        read.States = SignalStates(bytes);
    return read;
}

std::optional<SignalStates> ReadSignals(int32_t device) {
    return ReadAllSignals(device).States;
}

int32_t WriteOutput(int32_t device, int output, bool on) {
    return DIO_Write1(device, output, OutputWriteValue(on));
}

} // namespace board
