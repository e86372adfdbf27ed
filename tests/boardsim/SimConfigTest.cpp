/*
 * Checks how configuration text becomes the table of simulated devices that the board functions
 * work on. The parser is driven line by line: a "device" line selects a slot, and the keywords
 * after it apply to that slot until the next "device" line. Lines that make no sense are passed
 * over without an error, so the tests look at what was left unchanged as much as at what was set.
 * Slots are optionals, which is why each test asserts that a slot is filled before it reads from
 * it.
 */
#include "SimConfig.h"
#include "SimBoard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace boardsim {
namespace {

TEST(SimConfig, DefaultIsOneSupportedSimulatedBoardAtIndexZero) {
    SimConfig config = defaultSimConfig();
    ASSERT_TRUE(config.devices[0]);
    EXPECT_TRUE(isSupportedProduct(config.devices[0]->productId));
    EXPECT_NE(config.devices[0]->name.find("simulated"), std::string::npos);
    EXPECT_TRUE(config.devices[0]->loopback);
    for (int slot = 1; slot < deviceSlots; ++slot)
        EXPECT_FALSE(config.devices[slot]) << "slot " << slot;
    EXPECT_TRUE(config.autoSelect);
}

// A text without devices means an empty bus. It does not fall back to the default board of the
// test above.
TEST(SimConfig, EmptyFileHasNoDevices) {
    SimConfig config = parseSimConfig("# nothing plugged in\n");
    for (int slot = 0; slot < deviceSlots; ++slot)
        EXPECT_FALSE(config.devices[slot]) << "slot " << slot;
}

// The text also mixes in CRLF line ends, a blank line, indentation and spaces around the name.
// These are trimmed, but the '#' inside the name must survive, although a line that starts with
// '#' is a comment.
TEST(SimConfig, ReadsEveryDeviceKeyword) {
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
    const SimDevice& device = *config.devices[9];
    EXPECT_EQ(device.productId, 0x8020);
    EXPECT_EQ(device.name, "USB-ZEPR-8 #2");
    EXPECT_EQ(device.reportedNameLength, 300);
    // No loopback line was given: "inputs" switches the loopback off by itself.
    EXPECT_FALSE(device.loopback);
    EXPECT_EQ(device.fixedInputs, 0x00F0);
    EXPECT_TRUE(device.vanished);
    EXPECT_TRUE(device.failQuery);
    EXPECT_TRUE(device.failReadAll);
    EXPECT_TRUE(device.failWrite);
}

TEST(SimConfig, ByteOrderMarkBeforeTheFirstLineIsIgnored) {
    // The literal is split on purpose. A hex escape takes in every hex digit that follows, so
    // "\xBF" directly before "device" would swallow the "de".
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
    EXPECT_FALSE(device.reportedNameLength);
}

// The later line decides which source is used, but "loopback on" does not erase the fixed value:
// device 0 still holds 0x1234.
TEST(SimConfig, LastOfInputsAndLoopbackWins) {
    SimConfig config = parseSimConfig("device 0\ninputs 0x1234\nloopback on\n"
                                      "device 1\nloopback on\ninputs 0x0F0F\n");
    ASSERT_TRUE(config.devices[0] && config.devices[1]);
    EXPECT_TRUE(config.devices[0]->loopback);
    EXPECT_EQ(config.devices[0]->fixedInputs, 0x1234);
    EXPECT_FALSE(config.devices[1]->loopback);
    EXPECT_EQ(config.devices[1]->fixedInputs, 0x0F0F);
}

// A leading zero does not mean octal, so "010" is 10. Values up to 32 bits are accepted and
// reinterpreted as signed: 4294967295 becomes -1 and 0x80000000 becomes INT32_MIN, while
// 0x100000000 needs a 33rd bit and is refused.
TEST(SimConfig, ProductIdentifierForms) {
    struct Case {
        const char* written;
        std::optional<int32_t> expected; // nullopt: the line is skipped
    } cases[] = {
        {"0x801F", 0x801F},   {"0X800f", 0x800F},      {"32800", 0x8020},         {"010", 10},
        {"-1", -1},           {"4294967295", -1},      {"0x80000000", INT32_MIN}, {"0x100000000", std::nullopt},
        {"0x", std::nullopt}, {"12abc", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // The first product line sets 7 as a marker. If the second line is skipped, 7 remains,
        // which value_or(7) then expects.
        SimConfig config = parseSimConfig(std::string("device 0\nproduct 7\nproduct ") + c.written + "\n");
        ASSERT_TRUE(config.devices[0]) << c.written;
        EXPECT_EQ(config.devices[0]->productId, c.expected.value_or(7)) << "product " << c.written;
    }
}

// A "device" line with a bad index also ends the previous device: the name after "device 32" must
// not land on device 0. Every row leaves device 0 with its initial values and the other slots
// empty.
TEST(SimConfig, LinesThatCannotApplyAreSkipped) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"name Orphan\ndevice 0\n", "a device keyword before any device"},
        {"device 0\ndevice 32\nname Orphan\n", "index past the mask"},
        {"device 0\ndevice -3\nname Orphan\n", "negative index"},
        {"device 0\ndevice three\nname Orphan\n", "index not a number"},
        {"device 0\nlabel Orphan\nloopback maybe\nfail everything\n", "unknown keyword or value"},
    };
    for (const Case& c : cases) {
        SimConfig config = parseSimConfig(c.text);
        ASSERT_TRUE(config.devices[0]) << c.why;
        const SimDevice& device = *config.devices[0];
        EXPECT_EQ(device.name, "") << c.why;
        EXPECT_TRUE(device.loopback) << c.why;
        EXPECT_FALSE(device.failQuery || device.failReadAll || device.failWrite) << c.why;
        for (int slot = 1; slot < deviceSlots; ++slot)
            EXPECT_FALSE(config.devices[slot]) << c.why;
    }
}

// The second "device 4" replaces the first instead of adding to it, so the earlier "fail write" is
// gone.
TEST(SimConfig, RepeatedDeviceStartsAfresh) {
    SimConfig config = parseSimConfig("device 4\nname First\nfail write\ndevice 4\nname Second\n");
    ASSERT_TRUE(config.devices[4]);
    EXPECT_EQ(config.devices[4]->name, "Second");
    EXPECT_FALSE(config.devices[4]->failWrite);
}

} // namespace
} // namespace boardsim
