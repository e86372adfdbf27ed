// The live events as Server-Sent Events text (text/event-stream), one event per change the poller saw:
//   event: change
//   data: {"time": "...", "signal": "out3", "name": "Pump", "state": "on", "source": "read"}
// "read-failed" and "read-ok" when reads start to fail and work again (board::ReadFailureWatcher), and a comment
// line every KeepAliveSeconds so that proxies keep the stream open.
#pragma once

#include "board/SignalNames.h"
#include "board/Signals.h"

#include <cstdint>
#include <string>

namespace kio::serve::http {

extern const char* const EventStreamContentType;
constexpr int KeepAliveSeconds = 15;
// How long a browser waits before it connects again after losing the stream.
constexpr int ReconnectMilliseconds = 2000;

// What the stream starts with: the reconnection delay.
std::string StreamStart();

// One "change" event for each signal whose state differs between two read-backs, outputs 0 to 15 then inputs 0 to
// 15; empty when none does. `source` says what made the change known: "read" for the poller, "write" for a switch.
std::string ChangeEvents(const board::SignalStates& before, const board::SignalStates& after,
                         const board::SignalNameList& names, const std::string& time, const std::string& source);

// {"time": "...", "detail": "..."} with the library's code in the sentence.
std::string ReadFailedEvent(const std::string& time, int32_t device, int32_t result);
// {"time": "..."}.
std::string ReadOkEvent(const std::string& time);

// ": keep-alive", a comment that browsers ignore.
std::string KeepAliveComment();

} // namespace kio::serve::http
