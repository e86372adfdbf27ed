// The board's 32 signals: their ids, what a read-back of all of them says, and the words for their states.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace board {

// Outputs and inputs each.
constexpr int SignalsPerDirection = 16;

// DIO_ReadAll's buffer. Byte 0: outputs 0-7, byte 1: outputs 8-15, byte 2: inputs 0-7, byte 3: inputs 8-15, least
// significant bit first.
using ReadBackBuffer = std::array<uint8_t, 4>;

enum class Direction { Output, Input };

// One signal: output or input 0 to 15.
struct SignalId {
    Direction Kind = Direction::Output;
    int Number = 0;
    bool operator==(const SignalId& other) const { return Kind == other.Kind && Number == other.Number; }
};

// All 32 signals in the order the programs list them: outputs 0 to 15, then inputs 0 to 15.
std::array<SignalId, 2 * SignalsPerDirection> AllSignals();

// "out0" to "out15", "in0" to "in15".
std::string SignalIdText(const SignalId& signal);

// The signal of an id as SignalIdText writes it (lower case, no leading zeros), or nothing.
std::optional<SignalId> ParseSignalId(std::string_view text);

// Where the signal's name is kept among the 32 names: outputs at 0 to 15, inputs at 16 to 31.
int SignalNameIndex(const SignalId& signal);

// What a data bit means, the one place that says it: an output is on (relay or FET energized) when its bit is 0, an
// input is high when its bit is 1. Active is on for an output and high for an input.
constexpr bool IsOnBit(bool outputBit) {
    return !outputBit;
}
constexpr bool IsHighBit(bool inputBit) {
    return inputBit;
}
constexpr bool IsActiveBit(Direction kind, bool bit) {
    return kind == Direction::Output ? IsOnBit(bit) : IsHighBit(bit);
}
// The data bit of an output that is on (true) or off: the read-back an output switched so is expected to give.
constexpr bool OutputBitOf(bool on) {
    return !on;
}

// "on" or "off" for an output switched or found so.
const char* SwitchWord(bool on);

// The words of the bench's key for a signal's data bit: an output is "on" (relay or FET energized) at bit 0 and
// "off" (de-energized) at bit 1; an input is "high" at bit 1 and "low" at bit 0.
const char* StateWord(Direction kind, bool bit);

// The data bit that a state word means for the direction ("on" is 0, "off" 1, "high" 1, "low" 0), or nothing for a
// word that the direction does not use.
std::optional<bool> BitOfStateWord(Direction kind, std::string_view word);

// One read-back of every signal.
class SignalStates {
public:
    SignalStates() = default;
    explicit SignalStates(const ReadBackBuffer& bytes) : FBytes(bytes) {}

    const ReadBackBuffer& Bytes() const { return FBytes; }
    // The data bit of a signal; OutputBit(n) and InputBit(n) for output and input n.
    bool Bit(const SignalId& signal) const;
    bool OutputBit(int output) const { return Bit({Direction::Output, output}); }
    bool InputBit(int input) const { return Bit({Direction::Input, input}); }
    // Whether output n is on (energized), input n high, the signal active (IsActiveBit).
    bool IsOn(int output) const { return IsOnBit(OutputBit(output)); }
    bool IsHigh(int input) const { return IsHighBit(InputBit(input)); }
    bool IsActive(const SignalId& signal) const { return IsActiveBit(signal.Kind, Bit(signal)); }
    // Bit n for output or input n: bytes 0 and 1, or bytes 2 and 3, lower byte first.
    uint16_t OutputWord() const;
    uint16_t InputWord() const;
    // Bit n set when output n is on.
    uint16_t OnMask() const { return static_cast<uint16_t>(~OutputWord()); }
    // "on", "off", "high" or "low".
    const char* StateWord(const SignalId& signal) const;
    // The four bytes in hexadecimal as read: "01 80 FE 00".
    std::string Raw() const;

    bool operator==(const SignalStates& other) const { return FBytes == other.FBytes; }
    bool operator!=(const SignalStates& other) const { return !(*this == other); }

private:
    ReadBackBuffer FBytes{};
};

} // namespace board
