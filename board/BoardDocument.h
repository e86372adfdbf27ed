// The board's state as one JSON object: what kio get --json prints and what the HTTP face answers for the board.
#pragma once

#include "board/SignalNames.h"
#include "board/Signals.h"

#include <cstdint>
#include <optional>
#include <string>

namespace board {

// The signal's name as UTF-8 (the names are kept in the system's ANSI code page).
std::string Utf8SignalName(const SignalNameList& names, const SignalId& signal);
// All 32 names as UTF-8, in their places.
SignalNameList Utf8SignalNames(const SignalNameList& names);

// {"device": -3, "raw": "01 80 FE 00", "outputs": [{"n": 0, "name": "Pump", "on": true}, ...],
//  "inputs": [{"n": 0, "name": "Door", "high": false}, ...]}, outputs and inputs 0 to 15 in order. With a time
// (an ISO 8601 text such as IsoLocalTime writes) the object starts with "time": "...", the moment it was read.
std::string BoardDocumentJson(int32_t device, const SignalStates& states, const SignalNameList& names,
                              const std::optional<std::string>& time = std::nullopt);

} // namespace board
