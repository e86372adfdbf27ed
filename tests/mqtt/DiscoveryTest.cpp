#include "kio/serve/mqtt/Discovery.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace kio::serve::mqtt;
using nlohmann::json;

// The desk's board, device 0 under the default base, with output 3 and input 5 named.
class DiscoveryTest : public testing::Test {
protected:
    DiscoveryTest() {
        Board.Base = "korvel/desk-0";
        Board.ComputerNameUtf8 = "DESK";
        Board.Model = "USB-IO16(8)";
        Board.SoftwareVersion = "1.0.0";
        Board.NamesUtf8[3] = "Pump";
        Board.NamesUtf8[16 + 5] = "Door";
    }

    // The message whose topic is `topic`, parsed; fails the test when there is none.
    json Document(const std::string& topic) const {
        for (const OutgoingMessage& message : DiscoveryMessages(Board)) {
            if (message.Topic == topic) {
                EXPECT_TRUE(message.Retained) << topic;
                return json::parse(message.Payload);
            }
        }
        ADD_FAILURE() << "no message on " << topic;
        return json();
    }

    static json Device() {
        return {{"identifiers", {"korvel_korvel_desk_0"}},
                {"name", "Korvel USB I/O DESK"},
                {"manufacturer", "Korvel"},
                {"model", "USB-IO16(8)"},
                {"sw_version", "1.0.0"}};
    }

    DiscoveredBoard Board;
};

TEST_F(DiscoveryTest, AnOutputIsASwitchThatSetsItsOutput) {
    const json expected = {
        {"name", "Pump"},
        {"unique_id", "korvel_desk_0_out3"},
        {"default_entity_id", "switch.korvel_desk_0_out3"},
        {"state_topic", "korvel/desk-0/out/3"},
        {"command_topic", "korvel/desk-0/out/3/set"},
        {"payload_on", "ON"},
        {"payload_off", "OFF"},
        {"availability_topic", "korvel/desk-0/status"},
        {"payload_available", "online"},
        {"payload_not_available", "offline"},
        {"device", Device()},
        {"origin", {{"name", "kio"}, {"sw_version", "1.0.0"}}},
    };
    EXPECT_EQ(Document("homeassistant/switch/korvel_desk_0/out3/config"), expected);
}

TEST_F(DiscoveryTest, AnInputIsABinarySensorWithoutACommand) {
    const json expected = {
        {"name", "Door"},
        {"unique_id", "korvel_desk_0_in5"},
        {"default_entity_id", "binary_sensor.korvel_desk_0_in5"},
        {"state_topic", "korvel/desk-0/in/5"},
        {"payload_on", "ON"},
        {"payload_off", "OFF"},
        {"availability_topic", "korvel/desk-0/status"},
        {"payload_available", "online"},
        {"payload_not_available", "offline"},
        {"device", Device()},
        {"origin", {{"name", "kio"}, {"sw_version", "1.0.0"}}},
    };
    EXPECT_EQ(Document("homeassistant/binary_sensor/korvel_desk_0/in5/config"), expected);
}

TEST_F(DiscoveryTest, SixteenSwitchesAndSixteenSensorsForOneDevice) {
    Board.Prefix = "ha";
    const std::vector<OutgoingMessage> messages = DiscoveryMessages(Board);
    ASSERT_EQ(messages.size(), 32u);
    std::set<std::string> topics;
    std::set<std::string> uniqueIds;
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(messages[n].Topic, "ha/switch/korvel_desk_0/out" + std::to_string(n) + "/config");
        EXPECT_EQ(messages[16 + n].Topic, "ha/binary_sensor/korvel_desk_0/in" + std::to_string(n) + "/config");
    }
    for (const OutgoingMessage& message : messages) {
        topics.insert(message.Topic);
        const json document = json::parse(message.Payload);
        uniqueIds.insert(document["unique_id"].get<std::string>());
        EXPECT_EQ(document["device"], Device()) << message.Topic;
        EXPECT_FALSE(document.contains("object_id")) << message.Topic;
    }
    EXPECT_EQ(topics.size(), 32u);
    EXPECT_EQ(uniqueIds.size(), 32u);
}

TEST_F(DiscoveryTest, AnUnnamedSignalIsCalledByItsNumber) {
    Board.NamesUtf8[3] = "";
    Board.NamesUtf8[16 + 5] = "  ";
    EXPECT_EQ(Document("homeassistant/switch/korvel_desk_0/out3/config")["name"], "Output 3");
    EXPECT_EQ(Document("homeassistant/binary_sensor/korvel_desk_0/in5/config")["name"], "Input 5");
    EXPECT_EQ(Document("homeassistant/switch/korvel_desk_0/out0/config")["name"], "Output 0");
}

TEST_F(DiscoveryTest, NamesStayInThePayloadWhateverTheyHold) {
    const std::vector<std::string> names = {"a/b", "+", "#", std::string("x\0y", 3), "\"quoted\"", "M\xC3\xBChle"};
    for (size_t i = 0; i < names.size(); ++i)
        Board.NamesUtf8[i] = names[i];
    const std::vector<OutgoingMessage> messages = DiscoveryMessages(Board);
    for (const OutgoingMessage& message : messages) {
        EXPECT_EQ(message.Topic.find_first_of(std::string("+#\0", 3)), std::string::npos) << message.Topic;
        EXPECT_EQ(message.Topic.find("/b/"), std::string::npos) << message.Topic;
    }
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(json::parse(messages[i].Payload)["name"], names[i]) << i;
}

TEST_F(DiscoveryTest, ANameThatIsNotUtf8IsPublishedWithReplacementCharacters) {
    Board.NamesUtf8[3] = "Pump \xFF";
    EXPECT_EQ(Document("homeassistant/switch/korvel_desk_0/out3/config")["name"], "Pump \xEF\xBF\xBD");
}

TEST(DiscoveryStatusTest, OnlyHomeAssistantsOnlineOnItsStatusTopicAsksForTheDocumentsAgain) {
    EXPECT_EQ(DiscoveryStatusTopic("homeassistant"), "homeassistant/status");
    EXPECT_TRUE(IsHomeAssistantStarted("homeassistant", "homeassistant/status", "online"));
    EXPECT_FALSE(IsHomeAssistantStarted("homeassistant", "homeassistant/status", "offline"));
    EXPECT_FALSE(IsHomeAssistantStarted("homeassistant", "homeassistant/status", "ONLINE"));
    EXPECT_FALSE(IsHomeAssistantStarted("homeassistant", "ha/status", "online"));
    EXPECT_FALSE(IsHomeAssistantStarted("ha", "homeassistant/status", "online"));
}

} // namespace
