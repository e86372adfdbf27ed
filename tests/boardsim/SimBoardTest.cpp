/*
 * Checks the simulated board's four operations: the device mask, the device query, the read-back
 * and the switching of one output. Each test parses a short configuration text and passes it
 * straight to the functions, together with a set of output words where outputs matter, so no
 * library is loaded. Index resolution is tested on its own first, since the query, read and write
 * tests then address boards both by index and by the designated index. Buffers are prefilled with
 * marker values, which makes every byte written, or wrongly written, visible.
 */
#include "SimBoard.h"

#include "TRELUSB.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace boardsim {
namespace {

// Filler for name buffers. It must not occur in any configured name, because the first one left in
// a buffer marks where writing ended.
constexpr char untouched = '~';

// Bits 0, 3 and 9 give 0x1 + 0x8 + 0x200 = 0x209, so a vanished device still counts in the mask.
// Device 31 sets the sign bit of the 32-bit result, which makes it INT32_MIN: callers must test
// bits and not treat a negative mask as an error.
TEST(SimBoard, DeviceMaskHasABitPerConfiguredDevice) {
    EXPECT_EQ(simGetDevices(parseSimConfig("")), 0);
    EXPECT_EQ(simGetDevices(defaultSimConfig()), 0x1);
    EXPECT_EQ(simGetDevices(parseSimConfig("device 0\ndevice 3\ndevice 9\nvanished\n")), 0x209);
    EXPECT_EQ(simGetDevices(parseSimConfig("device 31\n")), INT32_MIN);
}

// Probes both edges of the range from each side: 0x800F and 0x8020 lie just outside, 0x8010 and
// 0x801F just inside.
TEST(SimBoard, SupportedProductsAreTheSixteenFrom8010) {
    struct Case {
        int32_t productId;
        bool supported;
    } cases[] = {{0x800F, false}, {0x8010, true}, {0x8011, true}, {0x801F, true}, {0x8020, false}, {-1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isSupportedProduct(c.productId), c.supported) << std::hex << c.productId;
}

// A slot of -1 means that no board could be chosen. Unsupported and vanished devices are left out
// of the count, so "device 0, vanished, device 1" resolves to 1, while two usable boards are
// ambiguous and give -1. A board whose query fails still counts, and "autoselect off" turns the
// choice off even with a single board.
TEST(SimBoard, DesignatedIndexNeedsExactlyOneSupportedBoard) {
    struct Case {
        const char* config;
        int expectedSlot;
    } cases[] = {
        {"device 0\n", 0},
        {"device 5\nproduct 0x801F\n", 5},
        {"device 12\n", 12},
        {"device 0\nproduct 0x8020\ndevice 3\nproduct 0x8010\n", 3},
        {"device 0\ndevice 1\n", -1},
        {"device 0\nvanished\ndevice 1\n", 1},
        {"device 0\nvanished\n", -1},
        {"device 0\nfail query\n", 0},
        {"device 0\nproduct 0x800F\ndevice 1\nproduct 0x8020\n", -1},
        {"", -1},
        {"autoselect off\ndevice 0\n", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveDeviceIndex(parseSimConfig(c.config), TRELUSB_DESIGNATED_DEVICE), c.expectedSlot) << c.config;
    }
}

// An ordinary index gets no fallback: 0 is a valid slot but not configured, 32 is the first index
// past the mask, and negative values must be refused before they could reach the array.
TEST(SimBoard, OtherIndicesAddressOnlyConfiguredDevices) {
    SimConfig config = parseSimConfig("device 2\ndevice 31\n");
    struct Case {
        int32_t index;
        int expectedSlot;
    } cases[] = {{2, 2}, {31, 31}, {0, -1}, {32, -1}, {-1, -1}, {-2, -1}, {INT32_MIN, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(resolveDeviceIndex(config, c.index), c.expectedSlot) << c.index;
}

// A caller's view of QueryDeviceInfo: a buffer prefilled so that writes past the promised length show.
struct QueryResult {
    int32_t result;
    int32_t productId = -7;
    int32_t nameLength;
    std::string buffer;
};

// The buffer is 16 characters longer than the size announced, so an overrun lands in filler that
// the tests can inspect. The extra room also keeps the string's length valid for the announced
// size of -5, where 11 characters remain.
QueryResult query(const std::string& config, int32_t index, int32_t bufferSize) {
    SimConfig parsed = parseSimConfig(config);
    QueryResult out{0, -7, bufferSize, std::string(bufferSize + 16, untouched)};
    out.result = simQueryDeviceInfo(parsed, index, &out.productId, &out.nameLength, out.buffer.data());
    return out;
}

// The reported length and the bytes written are independent. The length is that of the full name,
// or the "namelength" value if one is set, even when the buffer is smaller: a size of 4 yields
// length 11 with 4 bytes written. The bytes are limited by the real name and the buffer, so
// "Short" with namelength 300 writes 5. Callers must therefore not read as far as the reported
// length without checking it against their buffer.
TEST(SimBoard, QueryWritesNoMoreThanTheBufferAndReportsTheLength) {
    std::string longName(300, 'N');
    struct Case {
        std::string config;
        int32_t bufferSize;
        int32_t expectedLength;
        size_t expectedWritten;
    } cases[] = {
        {"device 0\nname USB-QUVO-16\n", 256, 11, 11},
        {"device 0\nname USB-QUVO-16\n", 4, 11, 4},
        {"device 0\nname USB-QUVO-16\n", 0, 11, 0},
        {"device 0\nname USB-QUVO-16\n", -5, 11, 0},
        {"device 0\n", 256, 0, 0},
        {"device 0\nname " + longName + "\n", 256, 300, 256},
        {"device 0\nname Short\nnamelength 300\n", 256, 300, 5},
        {"device 0\nname Truncated name\nnamelength 3\n", 256, 3, 14},
    };
    for (const Case& c : cases) {
        QueryResult out = query(c.config, 0, c.bufferSize);
        SCOPED_TRACE(c.config.substr(0, 40) + " buffer " + std::to_string(c.bufferSize));
        EXPECT_EQ(out.result, resultOk);
        EXPECT_EQ(out.productId, 0x8011);
        EXPECT_EQ(out.nameLength, c.expectedLength);
        // The position of the first filler character equals the number of characters written. It
        // also shows that no terminating zero is added: with one, the first row would give 12
        // instead of 11.
        EXPECT_EQ(out.buffer.find_first_of(untouched), c.expectedWritten);
    }
}

TEST(SimBoard, QueryCopiesTheNameAndIdentifier) {
    QueryResult out = query("device 3\nproduct 0x8020\nname USB-ZEPR-8 (simulated)\n", 3, 256);
    EXPECT_EQ(out.result, resultOk);
    EXPECT_EQ(out.productId, 0x8020);
    EXPECT_EQ(out.buffer.substr(0, out.nameLength), "USB-ZEPR-8 (simulated)");
}

// Each output is optional by itself. The name needs both its buffer and a size, while the length
// is reported even when there is no buffer to fill.
TEST(SimBoard, QueryAcceptsNullPointers) {
    SimConfig config = parseSimConfig("device 0\nname Board\n");
    EXPECT_EQ(simQueryDeviceInfo(config, TRELUSB_DESIGNATED_DEVICE, nullptr, nullptr, nullptr), resultOk);

    std::string buffer(8, untouched);
    EXPECT_EQ(simQueryDeviceInfo(config, 0, nullptr, nullptr, buffer.data()), resultOk);
    EXPECT_EQ(buffer, std::string(8, untouched)) << "no size given, so nothing may be written";

    int32_t nameLength = 256;
    EXPECT_EQ(simQueryDeviceInfo(config, 0, nullptr, &nameLength, nullptr), resultOk);
    EXPECT_EQ(nameLength, 5);
}

// Two kinds of failure are kept apart. With "fail query" the outputs are overwritten with
// plausible rubbish: a supported product identifier in place of the configured 0x8030, and 16 '#'
// characters. When no device can be addressed, because it is vanished, not configured or
// ambiguous, nothing is touched.
TEST(SimBoard, FailingQueryLeavesWhatIgnoringCallersWouldShow) {
    QueryResult broken = query("device 0\nproduct 0x8030\nname Broken\nfail query\n", 0, 16);
    EXPECT_NE(broken.result, resultOk);
    EXPECT_TRUE(isSupportedProduct(broken.productId)) << "garbage that only the result code exposes";
    EXPECT_EQ(broken.nameLength, 16);
    EXPECT_EQ(broken.buffer.substr(0, 16), std::string(16, '#'));
    EXPECT_EQ(broken.buffer[16], untouched);

    struct Case {
        const char* config;
        int32_t index;
    } gone[] = {{"device 0\nvanished\n", 0}, {"device 0\n", 1}, {"device 0\ndevice 1\n", TRELUSB_DESIGNATED_DEVICE}};
    for (const Case& c : gone) {
        QueryResult out = query(c.config, c.index, 16);
        EXPECT_NE(out.result, resultOk) << c.config;
        EXPECT_EQ(out.productId, -7) << c.config;
        EXPECT_EQ(out.nameLength, 16) << c.config;
        // The announced 16 characters and the 16 spare ones must all still be filler.
        EXPECT_EQ(out.buffer, std::string(32, untouched)) << c.config;
    }
}

// Eight bytes so that a write past the four promised ones shows.
using ReadBack = std::array<uint8_t, 8>;
// Differs from every byte the layout test expects in the first four places, so a guard byte cannot
// pass for data.
constexpr uint8_t guard = 0x77;

ReadBack guardedBuffer() {
    ReadBack buffer;
    buffer.fill(guard);
    return buffer;
}

// Returns the buffer by value and the result code through the pointer, so that a test can compare
// all eight bytes in one step, guards included.
ReadBack readAll(const SimConfig& config, const OutputWords& outputs, int32_t index, int32_t* result) {
    ReadBack buffer = guardedBuffer();
    *result = simReadAll(config, outputs, index, buffer.data());
    return buffer;
}

// The word 0x8001 has different bytes, which exposes a swapped order: it must appear as 01 80. The
// inputs follow as a copy of the outputs by default, as the fixed value if "inputs" is given
// (0x00FE as FE 00), and as FF FF with the loopback off and no value set.
TEST(SimBoard, ReadBackLayoutIsOutputsThenInputsLowByteFirst) {
    OutputWords outputs = deEnergizedOutputs();
    outputs[1] = 0x8001;
    struct Case {
        const char* config;
        ReadBack expected;
    } cases[] = {
        {"device 1\n", {0x01, 0x80, 0x01, 0x80, guard, guard, guard, guard}},
        {"device 1\ninputs 0x00FE\n", {0x01, 0x80, 0xFE, 0x00, guard, guard, guard, guard}},
        {"device 1\nloopback off\n", {0x01, 0x80, 0xFF, 0xFF, guard, guard, guard, guard}},
    };
    for (const Case& c : cases) {
        int32_t result = -1;
        EXPECT_EQ(readAll(parseSimConfig(c.config), outputs, 1, &result), c.expected) << c.config;
        EXPECT_EQ(result, resultOk) << c.config;
    }
}

TEST(SimBoard, FailingReadAllScribblesOnlyItsFourBytes) {
    int32_t result = resultOk;
    ReadBack buffer = readAll(parseSimConfig("device 0\nfail readall\n"), deEnergizedOutputs(), 0, &result);
    EXPECT_NE(result, resultOk);
    // The AND of the four bytes is 0xFF only if each of them is 0xFF, which is what an idle board
    // returns. One differing byte is enough to pass.
    EXPECT_NE(buffer[0] & buffer[1] & buffer[2] & buffer[3], 0xFF) << "must differ from the idle read-back";
    EXPECT_EQ(buffer[4], guard);

    ReadBack vanished = readAll(parseSimConfig("device 0\nvanished\n"), deEnergizedOutputs(), 0, &result);
    EXPECT_NE(result, resultOk);
    EXPECT_EQ(vanished, guardedBuffer());

    EXPECT_NE(simReadAll(defaultSimConfig(), deEnergizedOutputs(), 0, nullptr), resultOk);
}

// The steps build on each other, since the outputs are carried from row to row. Writing 0 clears
// the bit: 0xFFFF becomes 0xFFF7 for output 3, then 0x7FF7 for output 15. Any nonzero value sets
// it again, as -1 and 1 show. The last four rows must change nothing: outputs 16 and -1 are out of
// range, device 1 is not configured, and the designated index is ambiguous with two boards.
TEST(SimBoard, WriteLatchesOneOutput) {
    SimConfig config = parseSimConfig("device 0\ndevice 2\n");
    OutputWords outputs = deEnergizedOutputs();
    struct Step {
        int32_t index;
        int32_t output;
        int32_t value;
        int32_t expectedResult;
        uint16_t expectedWord0;
        uint16_t expectedWord2;
    } steps[] = {
        {0, 3, 0, resultOk, 0xFFF7, 0xFFFF},
        {0, 15, 0, resultOk, 0x7FF7, 0xFFFF},
        {2, 0, 0, resultOk, 0x7FF7, 0xFFFE},
        {0, 3, -1, resultOk, 0x7FFF, 0xFFFE},
        {0, 15, 1, resultOk, 0xFFFF, 0xFFFE},
        {0, 16, 0, resultBadArgument, 0xFFFF, 0xFFFE},
        {0, -1, 0, resultBadArgument, 0xFFFF, 0xFFFE},
        {1, 0, 0, resultNoDevice, 0xFFFF, 0xFFFE},
        {TRELUSB_DESIGNATED_DEVICE, 0, 0, resultNoDevice, 0xFFFF, 0xFFFE},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("device " + std::to_string(s.index) + " output " + std::to_string(s.output) + " value " +
                     std::to_string(s.value));
        EXPECT_EQ(simWrite1(config, outputs, s.index, s.output, s.value), s.expectedResult);
        EXPECT_EQ(outputs[0], s.expectedWord0);
        EXPECT_EQ(outputs[2], s.expectedWord2);
    }
}

// Product 0x8030 is unsupported, which leaves device 6 as the only candidate. Clearing bit 4 gives
// 0xFFEF there, so the low byte is EF in both the outputs and the looped-back inputs, while word 0
// stays untouched.
TEST(SimBoard, DesignatedIndexWritesAndReadsTheSingleBoard) {
    SimConfig config = parseSimConfig("device 0\nproduct 0x8030\ndevice 6\n");
    OutputWords outputs = deEnergizedOutputs();
    EXPECT_EQ(simWrite1(config, outputs, TRELUSB_DESIGNATED_DEVICE, 4, 0), resultOk);
    EXPECT_EQ(outputs[6], 0xFFEF);
    EXPECT_EQ(outputs[0], 0xFFFF);
    int32_t result = -1;
    ReadBack buffer = readAll(config, outputs, TRELUSB_DESIGNATED_DEVICE, &result);
    EXPECT_EQ(result, resultOk);
    EXPECT_EQ(buffer[0], 0xEF);
    EXPECT_EQ(buffer[2], 0xEF);
}

// Output 3 would have been cleared by a successful write, so comparing all words with the initial
// ones shows that the failure comes before any change.
TEST(SimBoard, FailingWriteLeavesOutputs) {
    OutputWords outputs = deEnergizedOutputs();
    EXPECT_NE(simWrite1(parseSimConfig("device 0\nfail write\n"), outputs, 0, 3, 0), resultOk);
    EXPECT_NE(simWrite1(parseSimConfig("device 0\nvanished\n"), outputs, 0, 3, 0), resultOk);
    EXPECT_EQ(outputs, deEnergizedOutputs());
}

} // namespace
} // namespace boardsim
