#include "StateMessages.h"

#include "SignalPolarity.h"
#include "Topics.h"

#include "board/JsonText.h"

namespace kio::serve::mqtt {

const char* const PayloadOn = "ON";
const char* const PayloadOff = "OFF";

namespace {

bool IsOn(const board::SignalStates& states, const board::SignalId& signal) {
    return signal.Kind == board::Direction::Output ? OutputIsOn(states, signal.Number)
                                                   : InputIsHigh(states, signal.Number);
}

OutgoingMessage StateMessage(const std::string& base, const board::SignalStates& states,
                             const board::SignalId& signal) {
    const std::string topic =
        signal.Kind == board::Direction::Output ? OutputTopic(base, signal.Number) : InputTopic(base, signal.Number);
    return {topic, IsOn(states, signal) ? PayloadOn : PayloadOff, true};
}

std::string JsonSignals(board::Direction kind, const board::SignalStates& states,
                        const board::SignalNameList& namesUtf8) {
    const char* const stateKey = kind == board::Direction::Output ? "\"on\"" : "\"high\"";
    std::string entries;
    for (int n = 0; n < board::SignalsPerDirection; ++n) {
        const board::SignalId signal{kind, n};
        if (n > 0)
            entries += ", ";
        entries += "{\"n\": " + std::to_string(n) +
                   ", \"name\": " + board::JsonString(namesUtf8[board::SignalNameIndex(signal)]) + ", " + stateKey +
                   ": " + (IsOn(states, signal) ? "true" : "false") + "}";
    }
    return "[" + entries + "]";
}

} // namespace

std::vector<OutgoingMessage> SignalStateMessages(const std::string& base, const board::SignalStates& states) {
    std::vector<OutgoingMessage> messages;
    for (const board::SignalId& signal : board::AllSignals())
        messages.push_back(StateMessage(base, states, signal));
    return messages;
}

std::vector<OutgoingMessage> ChangedSignalMessages(const std::string& base, const board::SignalStates& before,
                                                   const board::SignalStates& after) {
    std::vector<OutgoingMessage> messages;
    for (const board::SignalId& signal : board::AllSignals()) {
        if (before.Bit(signal) != after.Bit(signal))
            messages.push_back(StateMessage(base, after, signal));
    }
    return messages;
}

std::string StateDocument(int32_t device, const board::SignalStates& states, const board::SignalNameList& namesUtf8) {
    return "{\"device\": " + std::to_string(device) + ", \"raw\": " + board::JsonString(states.Raw()) +
           ", \"outputs\": " + JsonSignals(board::Direction::Output, states, namesUtf8) +
           ", \"inputs\": " + JsonSignals(board::Direction::Input, states, namesUtf8) + "}";
}

OutgoingMessage StateDocumentMessage(const std::string& base, int32_t device, const board::SignalStates& states,
                                     const board::SignalNameList& namesUtf8) {
    return {StateTopic(base), StateDocument(device, states, namesUtf8), true};
}

} // namespace kio::serve::mqtt
