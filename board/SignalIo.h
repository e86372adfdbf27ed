// Reading and switching the board's signals through the bound USB library (UsbLibrary.h).
#pragma once

#include "board/Signals.h"

#include <cstdint>
#include <optional>

namespace board {

// One read-back of every signal (DIO_ReadAll) with the library's result. The states are there only when it
// succeeded: the bytes of a failed read mean nothing.
struct SignalRead {
    // DIO_ReadAll's result, 0 for success.
    int32_t Result = 0;
    std::optional<SignalStates> States;
    bool Succeeded() const { return States.has_value(); }
};
SignalRead ReadAllSignals(int32_t device);

// As ReadAllSignals, for callers that need not tell a failure's code.
std::optional<SignalStates> ReadSignals(int32_t device);

// DIO_Write1's value for an output: on energizes the relay or FET (0), off de-energizes it (-1, all bits set).
constexpr int32_t OutputWriteValue(bool on) {
    return on ? 0 : -1;
}

// Switches output 0 to 15 of the device (DIO_Write1 with OutputWriteValue). Returns the library's result, 0 for
// success.
int32_t WriteOutput(int32_t device, int output, bool on);

} // namespace board
