// One message that kio serve publishes; every one goes out with QoS 1.
#pragma once

#include <string>

namespace kio::serve::mqtt {

struct OutgoingMessage {
    std::string Topic;
    std::string Payload;
    // Kept by the broker for every later subscriber: states, status and discovery are.
    bool Retained = true;
    bool operator==(const OutgoingMessage& other) const {
        return Topic == other.Topic && Payload == other.Payload && Retained == other.Retained;
    }
};

} // namespace kio::serve::mqtt
