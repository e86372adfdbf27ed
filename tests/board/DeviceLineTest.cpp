// What a scan knows of one device index, and the text and the support flag of its line in the selection list.
#include "board/DeviceLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using board::DeviceNameBufferSize;

// The buffer gives only the first bytes; the test fills up the rest before the call.
struct PresentCase {
    const char* label;
    int32_t queryResult;
    int32_t productId;
    std::string buffer;
    int32_t nameLength;
    std::string expectedText;
    bool expectedCompatible;
};

TEST(DeviceLine, PresentDeviceShowsItsReturnedNameAndWhetherItIsSupported) {
    const std::string fullBuffer(DeviceNameBufferSize, 'n');
    // Supported identifiers run from 0x8010 to 0x801F, both included, so the first four rows stand
    // on each end and one step beyond it. In the last row the query failed, so neither the
    // identifier, though within the range, nor the full buffer may show.
    const PresentCase cases[] = {
        {"lowest supported", 0, 0x8010, "QUVO", 4, "2: QUVO", true},
        {"highest supported", 0, 0x801F, "ZEPR", 4, "2: ZEPR", true},
        {"one above", 0, 0x8020, "ZEPR-32", 7, "2: ZEPR-32 <not for this sample>", false},
        {"one below", 0, 0x800F, "Old", 3, "2: Old <not for this sample>", false},
        {"length shorter than what the buffer holds", 0, 0x8011, "QUVO-16 and more", 7, "2: QUVO-16", true},
        {"no terminator needed", 0, 0x8011, std::string("A\0B", 3), 3, std::string("2: A\0B", 6), true},
        {"empty name", 0, 0x8011, "", 0, "2: ", true},
        {"length above the buffer is clamped", 0, 0x8011, fullBuffer, 300, "2: " + fullBuffer, true},
        {"negative length gives no name", 0, 0x8011, "X", -5, "2: ", true},
        {"failed query with a supported-looking identifier", 2, 0x8015, fullBuffer, 256,
         "2: <device does not answer> <not for this sample>", false},
    };
    for (const PresentCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string buffer = c.buffer;
        // The filler is not a terminator: code that ignored the length and read on would bring
        // question marks into the text.
        buffer.resize(DeviceNameBufferSize, '?');
        const board::DeviceInfo device =
            board::PresentDevice(2, c.queryResult, c.productId, buffer.data(), c.nameLength);
        const board::DeviceLine line = board::LineOf(device);
        EXPECT_EQ(line.Text, c.expectedText);
        EXPECT_EQ(line.Compatible, c.expectedCompatible);
        // The line's flag and the device's own answer have to agree in every case.
        EXPECT_EQ(device.Supported(), c.expectedCompatible);
        EXPECT_TRUE(device.Present);
        EXPECT_EQ(device.Answered, c.queryResult == 0);
    }
}

TEST(DeviceLine, AbsentDeviceIsNeverCompatible) {
    const board::DeviceInfo device = board::AbsentDevice(7);
    EXPECT_FALSE(device.Present);
    EXPECT_FALSE(device.Supported());
    const board::DeviceLine line = board::LineOf(device);
    EXPECT_EQ(line.Text, "7: <no device at this index>");
    EXPECT_FALSE(line.Compatible);
}

// Shorter values are padded, so 0x12 becomes 0x0012, and longer ones keep all their digits. A
// negative value appears as its 32-bit pattern: -1 is eight Fs.
TEST(DeviceLine, ProductIdentifiersAreShownInHexadecimalWithAtLeastFourDigits) {
    EXPECT_EQ(board::ProductIdText(0x8011), "0x8011");
    EXPECT_EQ(board::ProductIdText(0x801F), "0x801F");
    EXPECT_EQ(board::ProductIdText(0x12), "0x0012");
    EXPECT_EQ(board::ProductIdText(0x12345678), "0x12345678");
    EXPECT_EQ(board::ProductIdText(-1), "0xFFFFFFFF");
}

} // namespace
