// The board's signals: decoding the 4-byte read-back, the raw form, the signal ids and the state words.
#include "board/Signals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using board::Direction;
using board::SignalId;
using board::SignalsPerDirection;
using board::SignalStates;

struct ReadBackCase {
    // Bytes 0 and 1 hold the outputs, bytes 2 and 3 the inputs, the low byte first in each pair.
    board::ReadBackBuffer bytes;
    // Bit n set: signal n's data bit is 1.
    uint16_t outputBits;
    uint16_t inputBits;
    std::string raw;
};

TEST(Signals, BytesMapToOutputsThenInputsLowByteFirstLeastSignificantBitFirst) {
    // For 01 80 FE 00 the outputs are 0x80 * 256 + 0x01 = 0x8001 and the inputs 0x00FE. The last
    // row has four different bytes, so any swap of bytes or of directions shows.
    const ReadBackCase cases[] = {
        {{0x01, 0x80, 0xFE, 0x00}, 0x8001, 0x00FE, "01 80 FE 00"},
        {{0xFF, 0x00, 0x00, 0xFF}, 0x00FF, 0xFF00, "FF 00 00 FF"},
        {{0x00, 0x01, 0x80, 0x00}, 0x0100, 0x0080, "00 01 80 00"},
        {{0x00, 0x00, 0x00, 0x00}, 0x0000, 0x0000, "00 00 00 00"},
        {{0xA5, 0x5A, 0xC3, 0x3C}, 0x5AA5, 0x3CC3, "A5 5A C3 3C"},
    };
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE("bytes " + c.raw);
        const SignalStates states(c.bytes);
        EXPECT_EQ(states.Raw(), c.raw);
        EXPECT_EQ(states.OutputWord(), c.outputBits);
        EXPECT_EQ(states.InputWord(), c.inputBits);
        for (int n = 0; n < SignalsPerDirection; ++n) {
            SCOPED_TRACE(testing::Message() << "signal " << n);
            // Shifting the expected word right by n brings signal n's bit to the lowest place, so
            // signal 0 is the least significant bit.
            EXPECT_EQ(states.OutputBit(n), ((c.outputBits >> n) & 1) != 0);
            EXPECT_EQ(states.InputBit(n), ((c.inputBits >> n) & 1) != 0);
            EXPECT_EQ(states.Bit({Direction::Output, n}), states.OutputBit(n));
            EXPECT_EQ(states.Bit({Direction::Input, n}), states.InputBit(n));
        }
    }
}

TEST(Signals, ReadBack0180FE00SaysOnOffHighLowAsTheKeyDoes) {
    const SignalStates states({0x01, 0x80, 0xFE, 0x00});
    struct StateCase {
        SignalId signal;
        const char* word;
    };
    // The output word 0x8001 has bits 0 and 15 set, and a set output bit reads "off". The input
    // word 0x00FE has bits 1 to 7 set, and a set input bit reads "high". The cases sit at the
    // places where the word changes.
    const StateCase cases[] = {
        {{Direction::Output, 0}, "off"},  {{Direction::Output, 1}, "on"}, {{Direction::Output, 14}, "on"},
        {{Direction::Output, 15}, "off"}, {{Direction::Input, 0}, "low"}, {{Direction::Input, 1}, "high"},
        {{Direction::Input, 7}, "high"},  {{Direction::Input, 8}, "low"}, {{Direction::Input, 15}, "low"},
    };
    for (const StateCase& c : cases)
        EXPECT_STREQ(states.StateWord(c.signal), c.word) << board::SignalIdText(c.signal);
}

// The meaning of the read-back, said once: on is a clear output bit, high a set input bit; the on-mask is the
// outputs' word inverted.
TEST(Signals, ReadBack0180FE00IsOnHighAndActiveAsTheKeySays) {
    const SignalStates states({0x01, 0x80, 0xFE, 0x00});
    for (int n = 0; n < SignalsPerDirection; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(states.IsOn(n), n != 0 && n != 15);
        EXPECT_EQ(states.IsHigh(n), n >= 1 && n <= 7);
        EXPECT_EQ(states.IsActive({Direction::Output, n}), states.IsOn(n));
        EXPECT_EQ(states.IsActive({Direction::Input, n}), states.IsHigh(n));
        EXPECT_STREQ(states.StateWord({Direction::Output, n}), board::SwitchWord(states.IsOn(n)));
    }
    // 0x8001 inverted within 16 bits is 0x7FFE: outputs 1 to 14 are on.
    EXPECT_EQ(states.OnMask(), 0x7FFE);
    // The same bit value means opposite things in the two directions, so code that takes a raw bit
    // must also know its direction.
    EXPECT_FALSE(board::IsActiveBit(Direction::Output, true));
    EXPECT_TRUE(board::IsActiveBit(Direction::Output, false));
    EXPECT_TRUE(board::IsActiveBit(Direction::Input, true));
    EXPECT_FALSE(board::IsActiveBit(Direction::Input, false));
    // Turning a wanted state into an output bit and back must give the same state, or a switch
    // command and its read-back would disagree.
    for (const bool on : {false, true})
        EXPECT_EQ(board::IsOnBit(board::OutputBitOf(on)), on);
}

TEST(Signals, StateWordsAndTheirBits) {
    struct WordCase {
        Direction kind;
        const char* word;
        // Empty when the word does not belong to the direction; that differs from false, which is
        // a valid bit for "on" and "low".
        std::optional<bool> bit;
    };
    // Words match exactly: another case, a trailing blank, an empty text or the other direction's
    // word gives no bit.
    const WordCase cases[] = {
        {Direction::Output, "on", false}, {Direction::Output, "off", true}, {Direction::Input, "high", true},
        {Direction::Input, "low", false}, {Direction::Output, "high", {}},  {Direction::Input, "on", {}},
        {Direction::Output, "ON", {}},    {Direction::Output, "", {}},      {Direction::Input, "low ", {}},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.word + "\"");
        EXPECT_EQ(board::BitOfStateWord(c.kind, c.word), c.bit);
        // Only a word that has a bit can be turned back into text; dereferencing an empty optional
        // would be undefined.
        if (c.bit) {
            EXPECT_STREQ(board::StateWord(c.kind, *c.bit), c.word);
        }
    }
}

TEST(Signals, EveryIdIsWrittenAndReadBackAndNamesItsPlaceAmongTheNames) {
    for (Direction kind : {Direction::Output, Direction::Input}) {
        for (int n = 0; n < SignalsPerDirection; ++n) {
            const SignalId signal{kind, n};
            const std::string text = board::SignalIdText(signal);
            EXPECT_EQ(text, (kind == Direction::Output ? "out" : "in") + std::to_string(n));
            // An empty result compares unequal to any signal, so an id that fails to parse also
            // fails here.
            EXPECT_EQ(board::ParseSignalId(text), signal) << text;
            // The inputs follow the 16 outputs in the list of names: out15 is at 15, in0 at 16 and
            // in15 at 31.
            EXPECT_EQ(board::SignalNameIndex(signal), (kind == Direction::Output ? 0 : 16) + n) << text;
        }
    }
}

TEST(Signals, AllSignalsAreListedOutputsFirstInTheOrderOfTheirNames) {
    int index = 0;
    for (const SignalId& signal : board::AllSignals())
        EXPECT_EQ(board::SignalNameIndex(signal), index++) << board::SignalIdText(signal);
    // The loop alone would pass on a list that is empty or stops early; the final count rules that
    // out.
    EXPECT_EQ(index, 32);
}

TEST(Signals, TextsThatAreNoSignalId) {
    // Numbers run from 0 to 15 with a single spelling each, so out16 is out of range and out03 is
    // refused for its leading zero. Prefixes are lower case, and nothing may stand between or
    // after the parts.
    for (const char* text : {"", "out", "in", "out16", "in16", "out-1", "out03", "OUT3", "Out3", "out 3", "out3 ", "o3",
                             "input3", "in1x", "out100", "3"}) {
        EXPECT_FALSE(board::ParseSignalId(text).has_value()) << "\"" << text << "\"";
    }
}

} // namespace
