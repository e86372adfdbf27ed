/*
 * Feeds configuration texts to parseSimConfig and checks the SimConfig that comes back, along with
 * the defaults used when there is no text. The parser works line by line: a device line opens a
 * slot, and the device keywords after it fill that slot until the next device line. A line it
 * cannot understand does not stop it but adds a numbered message to problems, so a test can check
 * both the messages and the devices read around them. Slots are optionals, so the tests assert
 * that one is filled before looking into it.
 */
#include "SimConfig.h"
#include "SimBoard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace boardsim {
namespace {

TEST(SimConfig, DefaultIsOneSupportedSimulatedBoardAtIndexZero) {
    SimConfig config = defaultSimConfig();
    ASSERT_TRUE(config.devices[0]);
    EXPECT_TRUE(isSupportedProduct(config.devices[0]->productId));
    EXPECT_NE(config.devices[0]->name.find("simulated"), std::string::npos);
    EXPECT_TRUE(config.devices[0]->loopback);
    // Slot 0 was checked above; the default fills no other.
    for (int slot = 1; slot < deviceSlots; ++slot)
        EXPECT_FALSE(config.devices[slot]) << "slot " << slot;
    EXPECT_TRUE(config.autoSelect);
}

TEST(SimConfig, EmptyFileHasNoDevices) {
    // A text with just a comment is not the same as the default configuration: it yields no board
    // at all.
    SimConfig config = parseSimConfig("# nothing plugged in\n");
    for (int slot = 0; slot < deviceSlots; ++slot)
        EXPECT_FALSE(config.devices[slot]) << "slot " << slot;
}

TEST(SimConfig, ReadsEveryDeviceKeyword) {
    // The text also covers layout: CRLF line ends, a blank line, indented keywords, and several
    // blanks before and after the name.
    SimConfig config = parseSimConfig("autoselect off\r\n"
                                      "state outputs.txt\r\n"
                                      "calls calls.txt\r\n"
                                      "\r\n"
                                      "device 9\r\n"
                                      "  product 0x8020\r\n"
                                      "  name   USB-ZEPR-8 #2  \r\n"
                                      "  namelength 300\r\n"
                                      "  inputs 0x00F0\r\n"
                                      "  vanished\r\n"
                                      "  fail query\r\n"
                                      "  fail readall\r\n"
                                      "  fail write\r\n");
    EXPECT_FALSE(config.autoSelect);
    EXPECT_EQ(config.statePath, "outputs.txt");
    EXPECT_EQ(config.callLogPath, "calls.txt");
    ASSERT_TRUE(config.devices[9]);
    // The assertion before this line has to stay first, since dereferencing an empty optional is
    // undefined.
    const SimDevice& device = *config.devices[9];
    EXPECT_EQ(device.productId, 0x8020);
    // Blanks around the name are dropped while the one inside stays, and a # within a line does
    // not start a comment.
    EXPECT_EQ(device.name, "USB-ZEPR-8 #2");
    // The reported length is independent of the name, which has 13 characters here.
    EXPECT_EQ(device.reportedNameLength, 300);
    // No loopback line was given: the inputs line alone switched loopback off, which a new device
    // has on.
    EXPECT_FALSE(device.loopback);
    EXPECT_EQ(device.fixedInputs, 0x00F0);
    EXPECT_TRUE(device.vanished);
    EXPECT_TRUE(device.failQuery);
    EXPECT_TRUE(device.failReadAll);
    EXPECT_TRUE(device.failWrite);
}

TEST(SimConfig, ByteOrderMarkBeforeTheFirstLineIsIgnored) {
    // The literal is split because a hex escape takes every hex digit that follows: joined, the d
    // and e of "device" would become part of \xBF.
    SimConfig config = parseSimConfig("\xEF\xBB\xBF"
                                      "device 6\n");
    EXPECT_TRUE(config.devices[6]);
}

TEST(SimConfig, NewDeviceStartsHealthyWithLoopback) {
    SimConfig config = parseSimConfig("device 2\n");
    ASSERT_TRUE(config.devices[2]);
    const SimDevice& device = *config.devices[2];
    EXPECT_TRUE(isSupportedProduct(device.productId));
    EXPECT_TRUE(device.loopback);
    EXPECT_FALSE(device.vanished || device.failQuery || device.failReadAll || device.failWrite);
    // Empty means that no namelength line was given.
    EXPECT_FALSE(device.reportedNameLength);
}

TEST(SimConfig, LastOfInputsAndLoopbackWins) {
    // The two devices carry the same keywords in opposite order, so that each of them comes last
    // once.
    SimConfig config = parseSimConfig("device 0\ninputs 0x1234\nloopback on\n"
                                      "device 1\nloopback on\ninputs 0x0F0F\n");
    ASSERT_TRUE(config.devices[0] && config.devices[1]);
    EXPECT_TRUE(config.devices[0]->loopback);
    // Switching loopback on again leaves the fixed inputs stored; the flag alone tells which of
    // the two applies.
    EXPECT_EQ(config.devices[0]->fixedInputs, 0x1234);
    EXPECT_FALSE(config.devices[1]->loopback);
    EXPECT_EQ(config.devices[1]->fixedInputs, 0x0F0F);
}

TEST(SimConfig, ProductIdentifierForms) {
    // Numbers are decimal or, after 0x or 0X, hexadecimal; a leading zero does not mean octal, so
    // "010" is 10. Values up to 32 bits are taken as their bit pattern: 4294967295 is 0xFFFFFFFF
    // and becomes -1, 0x80000000 becomes INT32_MIN. 0x100000000 needs a 33rd bit and is refused,
    // as are a bare 0x, trailing letters and an empty value.
    struct Case {
        const char* written;
        std::optional<int32_t> expected; // nullopt: the line is refused
    } cases[] = {
        {"0x801F", 0x801F},   {"0X800f", 0x800F},      {"32800", 0x8020},         {"010", 10},
        {"-1", -1},           {"4294967295", -1},      {"0x80000000", INT32_MIN}, {"0x100000000", std::nullopt},
        {"0x", std::nullopt}, {"12abc", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SimConfig config = parseSimConfig(std::string("device 0\nproduct 7\nproduct ") + c.written + "\n");
        ASSERT_TRUE(config.devices[0]) << c.written;
        EXPECT_EQ(config.devices[0]->productId, c.expected.value_or(7)) << "product " << c.written;
        const std::vector<std::string> refusal = {"line 3: product takes a number, not \"" + std::string(c.written) +
                                                  "\""};
        EXPECT_EQ(config.problems, c.expected ? std::vector<std::string>() : refusal) << "product " << c.written;
    }
}

TEST(SimConfig, EveryKeywordAndValueItKnowsIsNoProblem) {
    // A bare name is allowed, unlike a bare state or calls, which the next test shows to be
    // refused. Index 31 is the highest that a device line takes.
    SimConfig config = parseSimConfig("# a comment\n\nautoselect on\nautoselect off\nstate s.txt\ncalls c.txt\n"
                                      "device 31\nname\nname A B\nproduct 1\nnamelength 3\nloopback on\n"
                                      "loopback off\ninputs 0xFF\nvanished\nfail query\nfail readall\nfail write\n");
    EXPECT_EQ(config.problems, std::vector<std::string>());
}

// Each line that cannot be understood is named with its number and why; the lines around it are read all the same,
// but the configuration as a whole is refused by the library.
TEST(SimConfig, LinesThatCannotBeUnderstoodAreNamedWithTheirNumber) {
    struct Case {
        const char* text;
        std::vector<std::string> problems;
    } cases[] = {
        {"name Orphan\ndevice 0\n", {"line 1: name stands under no device line"}},
        {"device 0\ndevice 32\nname Orphan\n",
         {"line 2: device takes an index 0 to 31, not \"32\"", "line 3: name stands under no device line"}},
        {"device 0\ndevice -3\n", {"line 2: device takes an index 0 to 31, not \"-3\""}},
        {"device 0\ndevice three\n", {"line 2: device takes an index 0 to 31, not \"three\""}},
        {"device 0\n  prodcut 0x8011\n", {"line 2: unknown keyword \"prodcut\""}},
        {"autoselct off\ndevice 0\n", {"line 1: unknown keyword \"autoselct\""}},
        {"device 0\n# fine\n\r\nlabel Orphan\nloopback maybe\nfail everything\n",
         {"line 4: unknown keyword \"label\"", "line 5: loopback takes on or off, not \"maybe\"",
          "line 6: fail takes query, readall or write, not \"everything\""}},
        {"device 0\ninputs high\nnamelength long\nvanished now\n",
         {"line 2: inputs takes a number, not \"high\"", "line 3: namelength takes a number, not \"long\"",
          "line 4: vanished takes nothing, not \"now\""}},
        {"autoselect yes\nstate\ncalls\ndevice 0\n",
         {"line 1: autoselect takes on or off, not \"yes\"", "line 2: state takes a path",
          "line 3: calls takes a path"}},
    };
    for (const Case& c : cases) {
        SimConfig config = parseSimConfig(c.text);
        // Whole lists are compared, so an extra message or another order fails as well.
        EXPECT_EQ(config.problems, c.problems) << c.text;
        // Every text declares device 0, before or after its bad lines, and that device has to
        // survive them.
        ASSERT_TRUE(config.devices[0]) << c.text;
    }
}

TEST(SimConfig, RepeatedDeviceStartsAfresh) {
    // The second device 4 line replaces the first device instead of adding to it, so the earlier
    // fail write must be gone along with the name.
    SimConfig config = parseSimConfig("device 4\nname First\nfail write\ndevice 4\nname Second\n");
    ASSERT_TRUE(config.devices[4]);
    EXPECT_EQ(config.devices[4]->name, "Second");
    EXPECT_FALSE(config.devices[4]->failWrite);
}

} // namespace
} // namespace boardsim
