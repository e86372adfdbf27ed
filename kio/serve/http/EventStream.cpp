/*
 * Builds the text of an event stream piece by piece; sending and queueing are left to the caller.
 * The events share one helper for their framing, while the opening delay and the keep-alive
 * comment are written out directly. Each piece ends in a blank line, so pieces can be joined in
 * any number without running into each other.
 */
#include "EventStream.h"

#include "JsonText.h"

#include "board/BoardDocument.h"

#include <nlohmann/json.hpp>

namespace kio::serve::http {

namespace {

// Every line of the data is its own "data:" line; JSON as JsonText writes it has none.
std::string Event(const char* name, const nlohmann::ordered_json& data) {
    // The blank line at the end makes the browser deliver the event; without it the next event's
    // lines would be joined to this one.
    return std::string("event: ") + name + "\ndata: " + JsonText(data) + "\n\n";
}

} // namespace

const char* const EventStreamContentType = "text/event-stream";

std::string StreamStart() {
    return "retry: " + std::to_string(ReconnectMilliseconds) + "\n\n";
}

std::string ChangeEvents(const board::SignalStates& before, const board::SignalStates& after,
                         const board::SignalNameList& names, const std::string& time, const std::string& source) {
    std::string events;
    for (const board::SignalId& signal : board::AllSignals()) {
        // Only the two given states are compared, so a signal that went on and off again between
        // them yields no event.
        if (before.Bit(signal) == after.Bit(signal))
            continue;
        nlohmann::ordered_json data;
        data["time"] = time;
        data["signal"] = board::SignalIdText(signal);
        data["name"] = board::Utf8SignalName(names, signal);
        data["state"] = after.StateWord(signal);
        data["source"] = source;
        events += Event("change", data);
    }
    return events;
}

// The caller keeps this text for streams that open later during the same failure, so its time
// stays that of the failure's start.
std::string ReadFailedEvent(const std::string& time, int32_t device, int32_t result) {
    nlohmann::ordered_json data;
    data["time"] = time;
    data["detail"] = "The board could not be read: DIO_ReadAll on device " + std::to_string(device) +
                     " failed with code " + std::to_string(result) + ".";
    return Event("read-failed", data);
}

std::string ReadOkEvent(const std::string& time) {
    nlohmann::ordered_json data;
    data["time"] = time;
    return Event("read-ok", data);
}

std::string KeepAliveComment() {
    return ": keep-alive\n\n";
}

} // namespace kio::serve::http
