/*
 * Builds the MQTT discovery messages by which Home Assistant learns of a board's signals, and
 * recognises the message that says Home Assistant has started. DiscoveryMessages makes one JSON
 * config per signal, an output as a switch and an input as a binary sensor. Nothing is sent here;
 * the caller gets the messages in the order of AllSignals.
 */
#include "Discovery.h"

#include "StateMessages.h"
#include "Topics.h"

#include "board/Signals.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kio::serve::mqtt {

namespace {

using Json = nlohmann::ordered_json;

std::string EntityName(const DiscoveredBoard& board, const board::SignalId& signal) {
    // NamesUtf8 must have an entry at each signal's index, as the access is not checked.
    const std::string& name = board.NamesUtf8[board::SignalNameIndex(signal)];
    // all_of is true for an empty text, so empty and blank names both get the fallback, such as
    // "Output 3".
    const bool unnamed = std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; });
    if (!unnamed)
        return name;
    return (signal.Kind == board::Direction::Output ? "Output " : "Input ") + std::to_string(signal.Number);
}

// Goes unchanged into each config of a board: the shared identifier is what makes Home Assistant
// group the entities under one device.
Json Device(const DiscoveredBoard& board) {
    return {{"identifiers", Json::array({"korvel_" + BaseAsId(board.Base)})},
            {"name", "Korvel USB I/O " + board.ComputerNameUtf8},
            {"manufacturer", "Korvel"},
            {"model", board.Model},
            {"sw_version", board.SoftwareVersion}};
}

// Component and ids form the topic: with the prefix "homeassistant" an output goes to
// homeassistant/switch/ID/SIGNAL/config. The ids come from the base and the signal, not from the
// name, so a renamed signal stays the same entity.
OutgoingMessage Config(const DiscoveredBoard& board, const board::SignalId& signal) {
    const bool output = signal.Kind == board::Direction::Output;
    const std::string component = output ? "switch" : "binary_sensor";
    const std::string objectId = board::SignalIdText(signal);
    const std::string id = BaseAsId(board.Base);
    Json config = {
        {"name", EntityName(board, signal)},
        {"unique_id", id + "_" + objectId},
        {"default_entity_id", component + "." + id + "_" + objectId},
        {"state_topic", output ? OutputTopic(board.Base, signal.Number) : InputTopic(board.Base, signal.Number)},
    };
    // An input has no command topic, as a binary sensor takes no commands.
    if (output)
        config["command_topic"] = SetTopic(board.Base, signal.Number);
    config["payload_on"] = PayloadOn;
    config["payload_off"] = PayloadOff;
    config["availability_topic"] = StatusTopic(board.Base);
    config["payload_available"] = StatusOnline;
    config["payload_not_available"] = StatusOffline;
    config["device"] = Device(board);
    config["origin"] = {{"name", "kio"}, {"sw_version", board.SoftwareVersion}};
    // A name that is not UTF-8 must not stop the publishing: its bad bytes become U+FFFD.
    return {board.Prefix + "/" + component + "/" + id + "/" + objectId + "/config",
            config.dump(-1, ' ', false, Json::error_handler_t::replace), true};
}

} // namespace

std::vector<OutgoingMessage> DiscoveryMessages(const DiscoveredBoard& board) {
    std::vector<OutgoingMessage> messages;
    for (const board::SignalId& signal : board::AllSignals())
        messages.push_back(Config(board, signal));
    return messages;
}

std::string DiscoveryStatusTopic(const std::string& prefix) {
    return prefix + "/status";
}

// Topic and payload must match exactly, and the prefix must be the one the configs were published
// under.
bool IsHomeAssistantStarted(const std::string& prefix, const std::string& topic, const std::string& payload) {
    return topic == DiscoveryStatusTopic(prefix) && payload == StatusOnline;
}

} // namespace kio::serve::mqtt
