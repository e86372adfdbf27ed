// Reading and switching the board's signals through the bound USB library (UsbLibrary.h).
#pragma once

#include "board/Signals.h"

#include <cstdint>
#include <optional>

namespace board {

// One read-back of every signal with the library's result: the states mean something only when it succeeded.
struct SignalRead {
    // DIO_ReadAll's result, 0 for success.
    int32_t Result = 0;
    SignalStates States;
    bool Succeeded() const { return Result == 0; }
};

// Reads every signal of the device once (DIO_ReadAll). After a failure the bytes hold no defined value, so States is
// then all zero rather than what the library left.
SignalRead ReadAllSignals(int32_t device);

// As ReadAllSignals, but nothing when the library reports a failure.
std::optional<SignalStates> ReadSignals(int32_t device);

// Switches output 0 to 15 of the device (DIO_Write1): on energizes the relay or FET (value 0), off de-energizes it
// (value -1, all bits set). Returns the library's result, 0 for success.
int32_t WriteOutput(int32_t device, int output, bool on);

} // namespace board
