// The document of every signal's state that kio get --json prints and kio serve publishes: {"device": 0, "raw":
// "...", "outputs": [{"n": 0, "name": "Pump", "on": true}, ...], "inputs": [{"n": 0, "name": "", "high": false},
// ...]}, without a line end. One function for both, so that a script reads the same document from either.
#pragma once

#include "board/SignalNames.h"
#include "board/Signals.h"

#include <cstdint>
#include <string>

namespace kio::serve {

// `namesUtf8` as UTF-8 (the bench keeps them in the ANSI code page; the caller converts).
std::string StateDocument(int32_t device, const board::SignalStates& states, const board::SignalNameList& namesUtf8);

// The bench's names (in the system's ANSI code page) in UTF-8, as the document and the MQTT face take them.
board::SignalNameList NamesInUtf8(const board::SignalNameList& ansiNames);

} // namespace kio::serve
