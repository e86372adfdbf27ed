// The board as a Modbus TCP device, map version 1 (zero-based protocol addresses):
//   coils 0 to 15 (functions 1, 5, 15)          outputs 0 to 15, 1 = on (energized, data bit 0)
//   discrete inputs 0 to 15 (function 2)        inputs 0 to 15, 1 = high (data bit 1)
//   input registers 0 and 1 (function 4)        the raw read-back: byte 0 + 256 x byte 1, byte 2 + 256 x byte 3
//   holding register 0 (functions 3, 6, 16)     the outputs' on-mask, bit n = 1: output n on
// A request's PDU goes in, the board is read and switched through BoardAccess, and what the reply says comes out:
// an exception code, or the read-back its values are taken from. Encoding the reply is libmodbus' work.
#pragma once

#include "board/SignalIo.h"
#include "board/Signals.h"
#include "board/VerifiedWrite.h"

#include <modbus.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kio::serve {

constexpr int MapVersion = 1;

// The board the map reads and switches, and what a write did to each output (board/VerifiedWrite.h).
using BoardAccess = board::BoardAccess;
using OutputSwitch = board::OutputSwitch;

struct RequestOutcome {
    // MODBUS_EXCEPTION_ILLEGAL_FUNCTION, ..._ILLEGAL_DATA_ADDRESS, ..._ILLEGAL_DATA_VALUE or
    // ..._SLAVE_OR_SERVER_FAILURE; 0 for the normal reply, whose values come from States.
    int Exception = 0;
    // Whether the board was read, States holding the last read-back (a write's read-back after switching).
    bool Read = false;
    board::SignalStates States;
    // The outputs switched, in the order switched, with the library's results.
    std::vector<OutputSwitch> Switches;
    // DIO_ReadAll's result when a read failed; no states are made up then.
    std::optional<int32_t> ReadFailure;
    // Outputs that the read-back after switching shows otherwise than asked.
    std::vector<int> NotFollowed;
};

// Checks the request as the protocol orders it (function, then values, then addresses) before the board is touched.
// A read reads the board once. A write is a verified write (board::SwitchOutputs): it fails with a server device
// failure when a read or a switch failed or an output did not follow. With readOnly every write function is an
// illegal function.
RequestOutcome AnswerRequest(const uint8_t* pdu, size_t length, BoardAccess& board, bool readOnly);

// A mapping with exactly the map's coils, discrete inputs and registers, for libmodbus' modbus_reply; nullptr when
// out of memory. Free it with modbus_mapping_free.
modbus_mapping_t* NewMapping();
// Sets the mapping's values to what the read-back says.
void ShowStates(const board::SignalStates& states, modbus_mapping_t& mapping);

} // namespace kio::serve
