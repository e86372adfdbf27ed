// What a message on one of the command topics asks for: switch an output, pulse it, or nothing. Anything that is not
// exactly a command is ignored with one log line that names the topic and the payload; it never switches anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace kio::serve::mqtt {

// A larger payload on a command topic is dropped unread.
constexpr size_t MostCommandPayloadBytes = 256;
// How much of a refused payload the log line shows.
constexpr size_t LoggedPayloadBytes = 64;
// A pulse lasts from 1 ms to 24 h.
constexpr int64_t ShortestPulseMilliseconds = 1;
constexpr int64_t LongestPulseMilliseconds = 24 * 60 * 60 * 1000;

// <base>/out/<n>/set with ON, OFF, on, off, 1, 0, true or false.
struct SetOutput {
    int Output = 0;
    bool On = false;
    bool operator==(const SetOutput& other) const { return Output == other.Output && On == other.On; }
};

// <base>/out/<n>/pulse with a duration as kio pulse takes it (500ms, 2s, 1m30s): on, then off after it.
struct PulseOutput {
    int Output = 0;
    int64_t Milliseconds = 0;
    bool operator==(const PulseOutput& other) const {
        return Output == other.Output && Milliseconds == other.Milliseconds;
    }
};

// Nothing to do; the log line says why.
struct IgnoredCommand {
    std::string LogText;
    bool operator==(const IgnoredCommand& other) const { return LogText == other.LogText; }
};

using IncomingCommand = std::variant<SetOutput, PulseOutput, IgnoredCommand>;

// The command that `payload` (any bytes) on `topic` is under `base`.
IncomingCommand ParseIncomingCommand(const std::string& base, const std::string& topic, const std::string& payload);

// Bytes as a log line shows them, in double quotes: printable ASCII as it is (with \" and \\), every other byte as
// \xNN, cut after `most` bytes with "..." after the closing quote.
std::string QuotedForLog(const std::string& bytes, size_t most);

} // namespace kio::serve::mqtt
