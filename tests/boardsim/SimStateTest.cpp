/*
 * Checks the text form of the output words, written and read back as one "outputs <device> <word>"
 * line for each listed device.
 */
#include "SimState.h"

#include <gtest/gtest.h>

namespace boardsim {
namespace {

// Device 20 is not configured but is listed because its word differs from 0xFFFF; idle,
// unconfigured devices are left out.
TEST(SimState, ListsConfiguredDevicesAndSwitchedOthers) {
    SimConfig config = parseSimConfig("device 0\ndevice 9\n");
    OutputWords outputs = deEnergizedOutputs();
    outputs[9] = 0x7FFE;
    outputs[20] = 0xFFF7;
    EXPECT_EQ(formatStateText(outputs, config), "outputs 0 0xFFFF\n"
                                                "outputs 9 0x7FFE\n"
                                                "outputs 20 0xFFF7\n");
}

// Device 5 is switched but not configured, so its state too must survive the round trip.
TEST(SimState, ReadsBackWhatItWrote) {
    SimConfig config = parseSimConfig("device 0\ndevice 31\n");
    OutputWords outputs = deEnergizedOutputs();
    outputs[0] = 0x0000;
    outputs[31] = 0xA55A;
    outputs[5] = 0x0001;
    EXPECT_EQ(parseStateText(formatStateText(outputs, config)), outputs);
}

// Only the first line is valid, CRLF included. The others fail on a word above 16 bits, an index
// outside 0 to 31, a missing word, trailing text or another keyword.
TEST(SimState, MissingOrDamagedLinesLeaveDevicesDeEnergized) {
    OutputWords outputs = parseStateText("outputs 1 0x0000\r\n"
                                         "outputs 2 0x10000\n"
                                         "outputs 32 0x0000\n"
                                         "outputs -1 0x0000\n"
                                         "outputs 3\n"
                                         "outputs 4 0x0000 trailing\n"
                                         "inputs 5 0x0000\n");
    OutputWords expected = deEnergizedOutputs();
    expected[1] = 0x0000;
    EXPECT_EQ(outputs, expected);
}

} // namespace
} // namespace boardsim
