// The state messages made from one read-back of the board: <base>/out/<n> and <base>/in/<n> ("ON" or "OFF") and
// <base>/state (the document kio get --json prints), all retained.
#pragma once

#include "OutgoingMessage.h"

#include "board/SignalNames.h"
#include "board/Signals.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kio::serve::mqtt {

extern const char* const PayloadOn;
extern const char* const PayloadOff;

// Every signal's state: outputs 0 to 15, then inputs 0 to 15.
std::vector<OutgoingMessage> SignalStateMessages(const std::string& base, const board::SignalStates& states);

// The states of the signals that differ between two read-backs, in the same order.
std::vector<OutgoingMessage> ChangedSignalMessages(const std::string& base, const board::SignalStates& before,
                                                   const board::SignalStates& after);

// kio get --json's document (board/BoardDocument.h) as <base>/state; the names as the bench keeps them (ANSI).
OutgoingMessage StateDocumentMessage(const std::string& base, int32_t device, const board::SignalStates& states,
                                     const board::SignalNameList& names);

} // namespace kio::serve::mqtt
