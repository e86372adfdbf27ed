/*
 * Writes the signal states as JSON text by joining strings, outputs before inputs. The names go
 * into the text as they are given, so they have to pass through NamesInUtf8 first, and only once.
 */
#include "StateDocument.h"

#include "board/CodePages.h"
#include "board/JsonText.h"

namespace kio::serve {

namespace {

// The entries of one direction: {"n": 0, "name": "Pump", "on": true}, with "high" for inputs.
std::string JsonSignals(board::Direction kind, const board::SignalStates& states,
                        const board::SignalNameList& namesUtf8) {
    // Only the key differs between the directions; the value comes from IsActive for both.
    const char* const stateKey = kind == board::Direction::Output ? "\"on\"" : "\"high\"";
    std::string entries;
    for (int n = 0; n < board::SignalsPerDirection; ++n) {
        // One list holds the names of both directions, so the index comes from direction and
        // number together; n alone would not tell an output from an input.
        const board::SignalId signal{kind, n};
        if (n > 0)
            entries += ", ";
        entries += "{\"n\": " + std::to_string(n) +
                   ", \"name\": " + board::JsonString(namesUtf8[static_cast<size_t>(board::SignalNameIndex(signal))]) +
                   ", " + stateKey + ": " + (states.IsActive(signal) ? "true" : "false") + "}";
    }
    return "[" + entries + "]";
}

} // namespace

std::string StateDocument(int32_t device, const board::SignalStates& states, const board::SignalNameList& namesUtf8) {
    return "{\"device\": " + std::to_string(device) + ", \"raw\": " + board::JsonString(states.Raw()) +
           ", \"outputs\": " + JsonSignals(board::Direction::Output, states, namesUtf8) +
           ", \"inputs\": " + JsonSignals(board::Direction::Input, states, namesUtf8) + "}";
}

board::SignalNameList NamesInUtf8(const board::SignalNameList& ansiNames) {
    board::SignalNameList utf8;
    // Writes by index into a list built empty-handed, which relies on SignalNameList having a
    // fixed size.
    for (size_t i = 0; i < ansiNames.size(); ++i)
        utf8[i] = board::AnsiToUtf8(ansiNames[i]);
    return utf8;
}

} // namespace kio::serve
