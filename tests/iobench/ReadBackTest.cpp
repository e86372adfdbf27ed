// Decoding the board's 4-byte read-back into lamp colours.
#include "ReadBack.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs four raw bytes with the two 16-bit masks they must decode to: bytes 0 and 1 make
// up the output mask, bytes 2 and 3 the input mask.
struct ReadBackCase {
    TReadBack bytes;
    // Bit n set: lamp n is lime.
    uint16_t limeOutputs;
    uint16_t limeInputs;
};

TEST(ReadBack, BytesMapToOutputsThenInputsLowByteFirstLeastSignificantBitFirst) {
    // In the first case byte 1 is 0x80, whose bit 7 becomes output 15, and byte 0 is 0x01, output
    // 0: together 0x8001.
    const ReadBackCase cases[] = {
        {{0x01, 0x80, 0xFE, 0x00}, 0x8001, 0x00FE},
        {{0xFF, 0x00, 0x00, 0xFF}, 0x00FF, 0xFF00},
        {{0x00, 0x01, 0x80, 0x00}, 0x0100, 0x0080},
        {{0x00, 0x00, 0x00, 0x00}, 0x0000, 0x0000},
    };
    for (const ReadBackCase& c : cases) {
        for (int n = 0; n < SignalsPerDirection; ++n) {
            SCOPED_TRACE(testing::Message()
                         << "bytes " << std::hex << int(c.bytes[0]) << " " << int(c.bytes[1]) << " " << int(c.bytes[2])
                         << " " << int(c.bytes[3]) << std::dec << ", signal " << n);
            EXPECT_EQ(OutputBit(c.bytes, n), ((c.limeOutputs >> n) & 1) != 0);
            EXPECT_EQ(InputBit(c.bytes, n), ((c.limeInputs >> n) & 1) != 0);
        }
    }
}

TEST(ReadBack, SetBitIsLimeClearBitRedAndTheUnknownStateIsNeither) {
    // 65280 is 0x00FF00 and 255 is 0x0000FF; red sits in the low byte of a COLORREF.
    EXPECT_EQ(LampColor(true), 65280);
    EXPECT_EQ(LampColor(false), 255);
    EXPECT_NE(UnknownStateColor, vcl::clLime);
    EXPECT_NE(UnknownStateColor, vcl::clRed);
}

} // namespace
