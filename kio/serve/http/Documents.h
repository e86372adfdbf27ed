// The API's answers made from what the board said: the board document, the names, a switch's outcome, a failed
// read. Times are ISO 8601 texts with milliseconds, as board::IsoLocalTime writes them.
#pragma once

#include "Problem.h"
#include "Response.h"

#include "board/SignalNames.h"
#include "board/Signals.h"
#include "board/VerifiedWrite.h"

#include <cstdint>
#include <string>

namespace kio::serve::http {

extern const char* const JsonContentType;

// 200 with kio get --json's document and "time", the moment of the read.
Response BoardResponse(int32_t device, const board::SignalStates& states, const board::SignalNameList& names,
                       const std::string& time);

// 200 with {"outputs": [{"n": 0, "name": "Pump"}, ...], "inputs": [...]}.
Response NamesResponse(const board::SignalNameList& names);

// 200 with {"board": "USB-ZEPR", "device": -3, "version": "1.0.0"}.
Response AboutResponse(const std::string& boardName, int32_t device, const std::string& version);

// 503: the board could not be read, with the library's code.
Problem ReadFailedProblem(int32_t device, int32_t result);

// What PUT /api/v1/outputs/{n} answers after the verified write of `output`: 200 with the board document read back,
// or 503 saying which went wrong: the read before switching, the switch itself, the read-back, or the output not
// following.
Response SwitchResponse(const board::VerifiedWrite& write, int output, int32_t device,
                        const board::SignalNameList& names, const std::string& time);

// 202 for a pulse begun: {"output": 3, "duration_ms": 500}.
Response PulseAcceptedResponse(int output, int64_t milliseconds);

} // namespace kio::serve::http
