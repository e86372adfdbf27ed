/*
 * Translates a signal between its text id, its place in a list of names, its state word and its
 * bit in the four-byte read-back. Ids are parsed by trying each direction's prefix and then
 * checking the number strictly. SignalStates picks bits out of its bytes, while the meaning of a
 * bit comes from IsOnBit and IsHighBit in the header, so the inversion of outputs is handled in
 * one place.
 */
#include "board/Signals.h"

#include <cstdio>

namespace board {

namespace {

const char* const OutputPrefix = "out";
const char* const InputPrefix = "in";

// The number of a signal written in decimal without leading zeros, or -1.
int SignalNumber(std::string_view digits) {
    // Two digits at most keep the sum below far from overflow; "0" passes while "05" and "00" do
    // not.
    if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0'))
        return -1;
    int number = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            return -1;
        number = number * 10 + (digit - '0');
    }
    return number < SignalsPerDirection ? number : -1;
}

int FirstByte(Direction kind) {
    return kind == Direction::Output ? 0 : 2;
}

} // namespace

std::array<SignalId, 2 * SignalsPerDirection> AllSignals() {
    std::array<SignalId, 2 * SignalsPerDirection> signals;
    for (int n = 0; n < SignalsPerDirection; ++n) {
        signals[n] = SignalId{Direction::Output, n};
        signals[SignalsPerDirection + n] = SignalId{Direction::Input, n};
    }
    return signals;
}

std::string SignalIdText(const SignalId& signal) {
    return (signal.Kind == Direction::Output ? OutputPrefix : InputPrefix) + std::to_string(signal.Number);
}

std::optional<SignalId> ParseSignalId(std::string_view text) {
    for (Direction kind : {Direction::Output, Direction::Input}) {
        const std::string_view prefix = kind == Direction::Output ? OutputPrefix : InputPrefix;
        if (text.substr(0, prefix.size()) != prefix)
            continue;
        const int number = SignalNumber(text.substr(prefix.size()));
        if (number >= 0)
            return SignalId{kind, number};
    }
    return std::nullopt;
}

int SignalNameIndex(const SignalId& signal) {
    return (signal.Kind == Direction::Output ? 0 : SignalsPerDirection) + signal.Number;
}

const char* SwitchWord(bool on) {
    return on ? "on" : "off";
}

const char* StateWord(Direction kind, bool bit) {
    if (kind == Direction::Output)
        return SwitchWord(IsOnBit(bit));
    return IsHighBit(bit) ? "high" : "low";
}

// Tries both bits through StateWord, so parsing and printing cannot disagree; "high" for an output
// matches neither and gives nothing.
std::optional<bool> BitOfStateWord(Direction kind, std::string_view word) {
    for (bool bit : {false, true}) {
        if (word == StateWord(kind, bit))
            return bit;
    }
    return std::nullopt;
}

// Number must be 0 to 15. Input 9 is bit 1 of byte 2 + 9 / 8 = 3.
bool SignalStates::Bit(const SignalId& signal) const {
    const uint8_t byte = FBytes[static_cast<size_t>(FirstByte(signal.Kind) + signal.Number / 8)];
    return (byte >> (signal.Number % 8)) & 1;
}

uint16_t SignalStates::OutputWord() const {
    // Bytes 01 80 give 0x8001: the bits of outputs 0 and 15 are set, so those two are off.
    return static_cast<uint16_t>(FBytes[0] | FBytes[1] << 8);
}

uint16_t SignalStates::InputWord() const {
    return static_cast<uint16_t>(FBytes[2] | FBytes[3] << 8);
}

const char* SignalStates::StateWord(const SignalId& signal) const {
    return board::StateWord(signal.Kind, Bit(signal));
}

std::string SignalStates::Raw() const {
    // The size of the sample text includes the terminating null, so four byte values fit exactly.
    char text[sizeof "00 00 00 00"];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", FBytes[0], FBytes[1], FBytes[2], FBytes[3]);
    return text;
}

} // namespace board
