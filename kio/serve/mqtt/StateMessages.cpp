/*
 * Turns read-backs into retained messages, for all signals or for those whose bit changed. Both
 * lists come from the same helper and walk board::AllSignals(), so topics, payloads and order
 * agree. Nothing is remembered here: the caller supplies the earlier read-back.
 */
#include "StateMessages.h"

#include "Topics.h"

#include "board/BoardDocument.h"

namespace kio::serve::mqtt {

const char* const PayloadOn = "ON";
const char* const PayloadOff = "OFF";

namespace {

OutgoingMessage StateMessage(const std::string& base, const board::SignalStates& states,
                             const board::SignalId& signal) {
    const std::string topic =
        signal.Kind == board::Direction::Output ? OutputTopic(base, signal.Number) : InputTopic(base, signal.Number);
    // The word follows the signal's active state, not its raw bit: an output is on at 0, an input
    // at 1.
    return {topic, states.IsActive(signal) ? PayloadOn : PayloadOff, true};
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
        // Comparing raw bits is enough, as each signal's polarity is fixed. Output 3 going from 1
        // to 0 gives "ON" on <base>/out/3; equal read-backs give an empty list.
        if (before.Bit(signal) != after.Bit(signal))
            messages.push_back(StateMessage(base, after, signal));
    }
    return messages;
}

OutgoingMessage StateDocumentMessage(const std::string& base, int32_t device, const board::SignalStates& states,
                                     const board::SignalNameList& names) {
    return {StateTopic(base), board::BoardDocumentJson(device, states, names), true};
}

} // namespace kio::serve::mqtt
