/*
 * Builds board states from four read-back bytes and checks the messages made from them: topic,
 * payload and retained flag. One sample state is shared by the tests on messages, as the full set,
 * as the state before a change and as the JSON document. The mapping from bits to signals is
 * tested first, since the other expectations rest on it.
 */
#include "kio/serve/mqtt/StateMessages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using namespace kio::serve::mqtt;

const std::string Base = "korvel/desk-0";

// Output 0 energized (data bit 0) and 1 to 15 not; inputs 0 and 15 high (data bit 1), the others low.
const board::SignalStates Sample(board::ReadBackBuffer{0xFE, 0xFF, 0x01, 0x80});

TEST(StateMessagesTest, OnIsAnEnergizedOutputAndAHighInput) {
    struct Case {
        board::ReadBackBuffer bytes;
        int n;
        bool outputOn;
        bool inputHigh;
    };
    // Bytes 0 and 1 hold outputs 0 to 7 and 8 to 15, bytes 2 and 3 the inputs likewise, lowest bit
    // first. An output is on when its bit is 0, an input is high when its bit is 1: 0x7F in byte 0
    // clears bit 7, so output 7 is on. The last row has only signal 0 off, which catches a swapped
    // polarity.
    const std::vector<Case> cases = {
        {{0xFF, 0xFF, 0x00, 0x00}, 0, false, false}, {{0x00, 0x00, 0xFF, 0xFF}, 0, true, true},
        {{0xFE, 0xFF, 0x01, 0x00}, 0, true, true},   {{0x7F, 0xFF, 0x80, 0x00}, 7, true, true},
        {{0xFF, 0x7F, 0x00, 0x80}, 15, true, true},  {{0xFF, 0xFE, 0x00, 0x01}, 8, true, true},
        {{0x01, 0x00, 0xFE, 0xFF}, 0, false, false},
    };
    for (const Case& c : cases) {
        const board::SignalStates states(c.bytes);
        EXPECT_EQ(states.IsOn(c.n), c.outputOn) << states.Raw() << " output " << c.n;
        EXPECT_EQ(states.IsHigh(c.n), c.inputHigh) << states.Raw() << " input " << c.n;
    }
}

TEST(StateMessagesTest, EverySignalHasARetainedStateUnderTheBase) {
    const std::vector<OutgoingMessage> messages = SignalStateMessages(Base, Sample);
    // Ends the test on a wrong count, because the loop indexes up to 31 unchecked. Outputs take
    // places 0 to 15 and inputs 16 to 31.
    ASSERT_EQ(messages.size(), 32u);
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(messages[n], (OutgoingMessage{Base + "/out/" + std::to_string(n), n == 0 ? "ON" : "OFF", true}));
        EXPECT_EQ(messages[16 + n],
                  (OutgoingMessage{Base + "/in/" + std::to_string(n), n == 0 || n == 15 ? "ON" : "OFF", true}));
    }
}

TEST(StateMessagesTest, AChangeGivesTheStatesOfTheChangedSignalsOnly) {
    EXPECT_TRUE(ChangedSignalMessages(Base, Sample, Sample).empty());
    // Output 0 goes off and output 9 on; input 15 goes low and input 3 high.
    const board::SignalStates after(board::ReadBackBuffer{0xFF, 0xFD, 0x09, 0x00});
    // Input 0 is high in both states (bit 0 of 0x01 and of 0x09) and so has no message. The
    // comparison includes the order: outputs before inputs, each by rising number.
    const std::vector<OutgoingMessage> expected = {
        {Base + "/out/0", "OFF", true},
        {Base + "/out/9", "ON", true},
        {Base + "/in/3", "ON", true},
        {Base + "/in/15", "OFF", true},
    };
    EXPECT_EQ(ChangedSignalMessages(Base, Sample, after), expected);
}

TEST(StateMessagesTest, TheStateDocumentIsKioGetsJson) {
    board::SignalNameList names;
    names[0] = "Pump";
    // Inputs follow the 16 outputs in the name list, so this is input 15. Its quotes test the JSON
    // escaping.
    names[16 + 15] = "Door \"A\"";
    const OutgoingMessage message = StateDocumentMessage(Base, 2, Sample, names);
    EXPECT_EQ(message.Topic, Base + "/state");
    EXPECT_TRUE(message.Retained);
    // Compared as text because parsing would lose the spacing and the order of the keys.
    EXPECT_EQ(message.Payload.rfind("{\"device\": 2, \"raw\": \"FE FF 01 80\", \"outputs\": [{\"n\": 0, \"name\": "
                                    "\"Pump\", \"on\": true}, {\"n\": 1, \"name\": \"\", \"on\": false}, ",
                                    0),
              0u)
        << message.Payload;
    EXPECT_NE(message.Payload.find("{\"n\": 15, \"name\": \"Door \\\"A\\\"\", \"high\": true}]}"), std::string::npos)
        << message.Payload;

    // Covers the signals between the two text checks; malformed JSON makes parse throw and fails
    // the test.
    const nlohmann::json document = nlohmann::json::parse(message.Payload);
    ASSERT_EQ(document["outputs"].size(), 16u);
    ASSERT_EQ(document["inputs"].size(), 16u);
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(document["outputs"][n]["n"], n);
        EXPECT_EQ(document["outputs"][n]["on"], n == 0);
        EXPECT_EQ(document["inputs"][n]["high"], n == 0 || n == 15);
    }
}

} // namespace
