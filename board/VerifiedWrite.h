// Switching outputs as a server does it for a client that says what it wants each output to be: only the outputs
// that are otherwise are written, then one read-back tells which did not follow. The Modbus map uses it; any other
// protocol that sets states rather than sending switch commands does the same.
#pragma once

#include "board/SignalIo.h"
#include "board/Signals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace board {

// The board that is read and switched: the device through the bound library, or a test's stand-in.
class BoardAccess {
public:
    virtual ~BoardAccess() = default;
    // One DIO_ReadAll.
    virtual SignalRead Read() = 0;
    // One DIO_Write1 (on: energized); the library's result, 0 for success.
    virtual int32_t Write(int output, bool on) = 0;
};

// The state asked for each output; nothing leaves it as it is.
using AskedOutputs = std::array<std::optional<bool>, SignalsPerDirection>;

struct OutputSwitch {
    int Output = 0;
    bool On = false;
    // DIO_Write1's result.
    int32_t Result = 0;
};

struct VerifiedWrite {
    // Whether the board was read, States holding the last read-back (the one after switching when it worked).
    bool Read = false;
    SignalStates States;
    // DIO_ReadAll's result when a read failed; no states are made up then.
    std::optional<int32_t> ReadFailure;
    // The outputs switched, in increasing number, with the library's results.
    std::vector<OutputSwitch> Switches;
    // Outputs that the read-back after switching shows otherwise than asked.
    std::vector<int> NotFollowed;

    // Every read worked, every write worked and every output is as asked.
    bool Succeeded() const;
};

// Reads the board; writes each output whose state differs from what is asked, in increasing number; and, when it
// wrote any, reads the board back once. Nothing is written when the first read fails: the state to compare with is
// unknown. Nothing is checked when the read-back fails.
VerifiedWrite SwitchOutputs(const AskedOutputs& asked, BoardAccess& board);

} // namespace board
