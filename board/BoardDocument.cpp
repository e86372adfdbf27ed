/*
 * Assembles the JSON by joining strings. Names are converted from the ANSI code page to UTF-8
 * before JsonString quotes them, since JsonString expects UTF-8 and escapes what would break the
 * quotes. Both directions go through one helper, which varies only the signal kind and the key of
 * the state.
 */
#include "board/BoardDocument.h"

#include "board/CodePages.h"
#include "board/JsonText.h"

namespace board {

namespace {

// The entries of one direction: {"n": 0, "name": "Pump", "on": true}, with "high" for inputs.
std::string JsonSignals(Direction kind, const SignalStates& states, const SignalNameList& names) {
    const char* const stateKey = kind == Direction::Output ? "\"on\"" : "\"high\"";
    std::string entries;
    for (int n = 0; n < SignalsPerDirection; ++n) {
        const SignalId signal{kind, n};
        if (n > 0)
            entries += ", ";
        entries += "{\"n\": " + std::to_string(n) + ", \"name\": " + JsonString(Utf8SignalName(names, signal)) + ", " +
                   stateKey + ": " + (states.IsActive(signal) ? "true" : "false") + "}";
    }
    return "[" + entries + "]";
}

} // namespace

std::string Utf8SignalName(const SignalNameList& names, const SignalId& signal) {
    // Outputs take entries 0 to 15 and inputs 16 to 31, so input 3 reads entry 19.
    return AnsiToUtf8(names[static_cast<size_t>(SignalNameIndex(signal))]);
}

SignalNameList Utf8SignalNames(const SignalNameList& names) {
    SignalNameList utf8;
    for (size_t i = 0; i < names.size(); ++i)
        utf8[i] = AnsiToUtf8(names[i]);
    return utf8;
}

std::string BoardDocumentJson(int32_t device, const SignalStates& states, const SignalNameList& names,
                              const std::optional<std::string>& time) {
    // The separator belongs to this piece, so that without a time the object starts directly with
    // "device".
    const std::string moment = time ? "\"time\": " + JsonString(*time) + ", " : std::string();
    return "{" + moment + "\"device\": " + std::to_string(device) + ", \"raw\": " + JsonString(states.Raw()) +
           ", \"outputs\": " + JsonSignals(Direction::Output, states, names) +
           ", \"inputs\": " + JsonSignals(Direction::Input, states, names) + "}";
}

} // namespace board
