/*
 * Feeds topic and payload pairs to ParseIncomingCommand under one fixed base topic and compares
 * the result with an expected SetOutput, PulseOutput or IgnoredCommand. The tables of accepted and
 * refused forms run through ExpectCommands, while the tests about length look into the returned
 * variant themselves. A refusal in a table is compared by its whole log text, so the wording, the
 * quoting and the escapes are fixed here too. QuotedForLog is also called directly, with limits
 * small enough to follow by eye.
 */
#include "kio/serve/mqtt/IncomingCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kio::serve::mqtt;

// The refusal table relies on this value: its last rows use korvel/desk-1 and korvel/desk-0x,
// which differ from it by one digit and by one added character, so a mere prefix comparison would
// let the second one through.
const std::string Base = "korvel/desk-0";

// The payload is a std::string and not a C string because one row carries a NUL byte inside it.
struct CommandCase {
    std::string topic;
    std::string payload;
    IncomingCommand expected;
};

// EXPECT and not ASSERT, so a failing row does not hide the rows after it. A failure is reported
// at the line in this helper, so the message has to carry the topic and payload that tell which
// row it was.
void ExpectCommands(const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        const IncomingCommand command = ParseIncomingCommand(Base, c.topic, c.payload);
        // The variant is asked for its alternative before std::get, which throws when another one
        // is held. The quoting limit of 300 lies above the 256 bytes a payload may have, so a
        // readable payload is shown whole.
        EXPECT_EQ(command, c.expected) << c.topic << " " << QuotedForLog(c.payload, 300) << " gave "
                                       << (std::holds_alternative<IgnoredCommand>(command)
                                               ? std::get<IgnoredCommand>(command).LogText
                                               : "a command");
    }
}

// Outputs 0 and 15 are the two ends of the range; output 16 is in the refusal table. The words are
// matched as listed, not regardless of case: "ON" and "on" pass here, "On" is refused below.
TEST(IncomingCommandTest, SetTakesTheEightSwitchWords) {
    ExpectCommands({
        {"korvel/desk-0/out/0/set", "ON", SetOutput{0, true}},
        {"korvel/desk-0/out/15/set", "OFF", SetOutput{15, false}},
        {"korvel/desk-0/out/3/set", "on", SetOutput{3, true}},
        {"korvel/desk-0/out/3/set", "off", SetOutput{3, false}},
        {"korvel/desk-0/out/3/set", "1", SetOutput{3, true}},
        {"korvel/desk-0/out/3/set", "0", SetOutput{3, false}},
        {"korvel/desk-0/out/3/set", "true", SetOutput{3, true}},
        {"korvel/desk-0/out/3/set", "false", SetOutput{3, false}},
    });
}

// The expected number is in milliseconds: "1.5s" is 1500 and "1m30s" is 60000 + 30000 = 90000.
// Both ends are reached in more than one unit, 1ms as "0.001s" and a day as "86400s", "86400000ms"
// and "24h". A unit may be in upper case, as "2S" shows.
TEST(IncomingCommandTest, PulseTakesADurationFromOneMillisecondToADay) {
    ExpectCommands({
        {"korvel/desk-0/out/2/pulse", "500ms", PulseOutput{2, 500}},
        {"korvel/desk-0/out/2/pulse", "2s", PulseOutput{2, 2000}},
        {"korvel/desk-0/out/2/pulse", "1.5s", PulseOutput{2, 1500}},
        {"korvel/desk-0/out/2/pulse", "1ms", PulseOutput{2, 1}},
        {"korvel/desk-0/out/2/pulse", "0.001s", PulseOutput{2, 1}},
        {"korvel/desk-0/out/2/pulse", "86400s", PulseOutput{2, 86400000}},
        {"korvel/desk-0/out/2/pulse", "86400000ms", PulseOutput{2, 86400000}},
        {"korvel/desk-0/out/2/pulse", "2S", PulseOutput{2, 2000}},
        {"korvel/desk-0/out/2/pulse", "1m30s", PulseOutput{2, 90000}},
        {"korvel/desk-0/out/2/pulse", "24h", PulseOutput{2, 86400000}},
    });
}

// Each row expects one of three reasons. Where the topic is at fault the payload is a good "ON",
// so the refusal can only come from the topic.
TEST(IncomingCommandTest, AnythingElseIsIgnoredWithALineNamingTopicPayloadAndWhy) {
    const std::string notASwitchWord = ": not ON, OFF, on, off, 1, 0, true or false";
    const std::string notADuration = ": not a duration from 1ms to 24h, such as 500ms, 2s or 1m30s";
    const std::string notACommand = ": not a command topic";
    // Puts topic and payload between the quotes as they are given, without escaping. A row with
    // control bytes must therefore pass the escaped form itself: the payload "ON\n" is expected as
    // "ON\\x0A".
    const auto ignored = [](const std::string& topic, const std::string& payload, const std::string& why) {
        return IgnoredCommand{"ignored \"" + topic + "\" \"" + payload + "\"" + why};
    };
    // Several rows sit just past a limit: 86400001ms is one millisecond over a day and 0.0005s is
    // half of the shortest pulse. "03" is refused although it reads as 3, so an output has a
    // single spelling. The payload with a NUL needs its explicit length of 3, since a plain
    // literal would end at the NUL and become a valid "ON".
    ExpectCommands({
        {"korvel/desk-0/out/3/set", "On", ignored("korvel/desk-0/out/3/set", "On", notASwitchWord)},
        {"korvel/desk-0/out/3/set", "TRUE", ignored("korvel/desk-0/out/3/set", "TRUE", notASwitchWord)},
        {"korvel/desk-0/out/3/set", " ON", ignored("korvel/desk-0/out/3/set", " ON", notASwitchWord)},
        {"korvel/desk-0/out/3/set", "ON\n", ignored("korvel/desk-0/out/3/set", "ON\\x0A", notASwitchWord)},
        {"korvel/desk-0/out/3/set", "", ignored("korvel/desk-0/out/3/set", "", notASwitchWord)},
        {"korvel/desk-0/out/3/set", "2", ignored("korvel/desk-0/out/3/set", "2", notASwitchWord)},
        {"korvel/desk-0/out/3/set", std::string("ON\0", 3),
         ignored("korvel/desk-0/out/3/set", "ON\\x00", notASwitchWord)},
        {"korvel/desk-0/out/3/pulse", "0ms", ignored("korvel/desk-0/out/3/pulse", "0ms", notADuration)},
        {"korvel/desk-0/out/3/pulse", "86400001ms", ignored("korvel/desk-0/out/3/pulse", "86400001ms", notADuration)},
        {"korvel/desk-0/out/3/pulse", "0.0005s", ignored("korvel/desk-0/out/3/pulse", "0.0005s", notADuration)},
        {"korvel/desk-0/out/3/pulse", "500", ignored("korvel/desk-0/out/3/pulse", "500", notADuration)},
        {"korvel/desk-0/out/3/pulse", "25h", ignored("korvel/desk-0/out/3/pulse", "25h", notADuration)},
        {"korvel/desk-0/out/3/pulse", "-5ms", ignored("korvel/desk-0/out/3/pulse", "-5ms", notADuration)},
        {"korvel/desk-0/out/3/pulse", "ON", ignored("korvel/desk-0/out/3/pulse", "ON", notADuration)},
        {"korvel/desk-0/out/16/set", "ON", ignored("korvel/desk-0/out/16/set", "ON", notACommand)},
        {"korvel/desk-0/out/03/set", "ON", ignored("korvel/desk-0/out/03/set", "ON", notACommand)},
        {"korvel/desk-0/out/-1/set", "ON", ignored("korvel/desk-0/out/-1/set", "ON", notACommand)},
        {"korvel/desk-0/out/x/set", "ON", ignored("korvel/desk-0/out/x/set", "ON", notACommand)},
        {"korvel/desk-0/out//set", "ON", ignored("korvel/desk-0/out//set", "ON", notACommand)},
        {"korvel/desk-0/out/3", "ON", ignored("korvel/desk-0/out/3", "ON", notACommand)},
        {"korvel/desk-0/out/3/set/x", "ON", ignored("korvel/desk-0/out/3/set/x", "ON", notACommand)},
        {"korvel/desk-0/in/3/set", "ON", ignored("korvel/desk-0/in/3/set", "ON", notACommand)},
        {"korvel/desk-1/out/3/set", "ON", ignored("korvel/desk-1/out/3/set", "ON", notACommand)},
        {"korvel/desk-0x/out/3/set", "ON", ignored("korvel/desk-0x/out/3/set", "ON", notACommand)},
    });
}

TEST(IncomingCommandTest, TheLogShowsAtMost64BytesOfAPayloadAndEscapesTheRest) {
    // 68 bytes, four over the limit. The dots that mark the cut are expected after the closing
    // quote, where they cannot be taken for part of the payload.
    const std::string payload = std::string(64, 'x') + "TAIL";
    const IncomingCommand command = ParseIncomingCommand(Base, "korvel/desk-0/out/1/set", payload);
    ASSERT_TRUE(std::holds_alternative<IgnoredCommand>(command));
    const std::string& line = std::get<IgnoredCommand>(command).LogText;
    EXPECT_NE(line.find("\"" + std::string(64, 'x') + "\"..."), std::string::npos) << line;
    EXPECT_EQ(line.find("TAIL"), std::string::npos) << line;

    // A terminal's escape sequence or a line break never reaches the log as it is.
    EXPECT_EQ(QuotedForLog("\x1B[2J\r\nfake line", 64), "\"\\x1B[2J\\x0D\\x0Afake line\"");
    // The quote and the backslash are escaped as well, so that a payload's own quote is not read
    // as the end of the text and a typed \x0A differs from an escaped line break.
    EXPECT_EQ(QuotedForLog("say \"hi\" \\o/", 64), "\"say \\\"hi\\\" \\\\o/\"");
    // Bytes beyond ASCII are escaped one by one, here the two bytes of a single UTF-8 character.
    EXPECT_EQ(QuotedForLog("\xC3\xBC", 64), "\"\\xC3\\xBC\"");
    // The limit counts bytes of the input, not the quotes or the dots.
    EXPECT_EQ(QuotedForLog("abcdef", 3), "\"abc\"...");
}

TEST(IncomingCommandTest, APayloadOver256BytesIsDroppedWhateverItSays) {
    // 256 bytes are still read (and refused for what they say).
    const IncomingCommand fits = ParseIncomingCommand(Base, "korvel/desk-0/out/1/set", std::string(256, '1'));
    ASSERT_TRUE(std::holds_alternative<IgnoredCommand>(fits));
    // rfind with position 0 can match only at the start, so it serves as a starts-with test.
    EXPECT_EQ(std::get<IgnoredCommand>(fits).LogText.rfind("ignored ", 0), 0u);
    const std::vector<std::string> topics = {"korvel/desk-0/out/1/set", "korvel/desk-0/out/1/pulse"};
    for (const std::string& topic : topics) {
        // One byte over the limit changes the line from "ignored" to "dropped", which gives the
        // size but none of the payload. Both topics expect the same reason, so the size goes
        // before the check for a switch word or a duration.
        const IncomingCommand command = ParseIncomingCommand(Base, topic, std::string(257, '1'));
        ASSERT_TRUE(std::holds_alternative<IgnoredCommand>(command)) << topic;
        EXPECT_EQ(std::get<IgnoredCommand>(command).LogText,
                  "dropped \"" + topic + "\": a payload of 257 bytes, more than 256");
    }
}

TEST(IncomingCommandTest, ALongTopicIsCutInTheLog) {
    // 18 + 1000 + 4 = 1022 bytes. The test sets only an upper bound for the line, so the exact
    // place of the cut may change.
    const std::string topic = "korvel/desk-0/out/" + std::string(1000, '9') + "/set";
    const IncomingCommand command = ParseIncomingCommand(Base, topic, "ON");
    ASSERT_TRUE(std::holds_alternative<IgnoredCommand>(command));
    EXPECT_LT(std::get<IgnoredCommand>(command).LogText.size(), 300u);
}

} // namespace
