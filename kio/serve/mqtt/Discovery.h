// Home Assistant's MQTT discovery: one device with 16 switches (the outputs) and 16 binary sensors (the inputs),
// each described by a retained config message under the discovery prefix, so that Home Assistant shows the board
// without any configuration of its own. The documents name topics under the base and take the signals' names as
// the entities' names, in the payload only: a topic never holds a name.
#pragma once

#include "OutgoingMessage.h"

#include "board/SignalNames.h"

#include <string>
#include <vector>

namespace kio::serve::mqtt {

inline constexpr const char* DefaultDiscoveryPrefix = "homeassistant";

struct DiscoveredBoard {
    std::string Prefix = DefaultDiscoveryPrefix;
    std::string Base;
    std::string ComputerNameUtf8;
    // The board's name, as the device's model.
    std::string Model;
    std::string SoftwareVersion;
    // As the bench keeps them, in UTF-8; an empty name gives "Output 3" or "Input 3".
    board::SignalNameList NamesUtf8;
};

// <prefix>/switch/<id>/out<n>/config for outputs 0 to 15, then <prefix>/binary_sensor/<id>/in<n>/config for inputs
// 0 to 15, where <id> is BaseAsId(base).
std::vector<OutgoingMessage> DiscoveryMessages(const DiscoveredBoard& board);

// <prefix>/status, where Home Assistant says "online" when it has started: the documents are then published again.
std::string DiscoveryStatusTopic(const std::string& prefix);
bool IsHomeAssistantStarted(const std::string& prefix, const std::string& topic, const std::string& payload);

} // namespace kio::serve::mqtt
