// Reading and switching the board's signals through the bound USB library (UsbLibrary.h).
#pragma once

#include "board/Signals.h"

#include <cstdint>
#include <optional>

namespace board {

// Reads every signal of the device once (DIO_ReadAll); nothing when the library reports a failure, since the bytes
// then hold no defined value.
std::optional<SignalStates> ReadSignals(int32_t device);

// One DIO_ReadAll with the library's result, for callers that tell a failure's code: the states only on success.
struct SignalRead {
    int32_t Result = 0;
    std::optional<SignalStates> States;
};
SignalRead ReadSignalsWithResult(int32_t device);

// Switches output 0 to 15 of the device (DIO_Write1): on energizes the relay or FET (value 0), off de-energizes it
// (value -1, all bits set). Returns the library's result, 0 for success.
int32_t WriteOutput(int32_t device, int output, bool on);

} // namespace board
