/*
 * Turns one MQTT message into a switch command, a pulse command or a log line, keeping no state
 * and switching nothing itself. The payload's size is checked first, then the topic is split into
 * an output number and a verb, and only then is the payload read by the rules of that verb. A
 * failed step ends in an IgnoredCommand whose text has gone through QuotedForLog, so that bytes
 * from the broker cannot break up a log line.
 */
#include "IncomingCommand.h"

#include "kio/ValueParsing.h"

#include "board/Signals.h"

namespace kio::serve::mqtt {

namespace {

// A topic comes from the broker and may be long; the log shows its start.
constexpr size_t LoggedTopicBytes = 160;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "0" to "15" without a sign or a leading zero.
std::optional<int> ParseOutputNumber(const std::string& text) {
    // The length is tested before any character is read, and two digits at most keep std::stoi
    // from throwing. "07" fails here, while "16" passes and is refused by the range test below.
    if (text.empty() || text.size() > 2 || !IsDigit(text[0]) ||
        (text.size() == 2 && (text[0] == '0' || !IsDigit(text[1]))))
        return std::nullopt;
    const int n = std::stoi(text);
    if (n >= board::SignalsPerDirection)
        return std::nullopt;
    return n;
}

std::optional<bool> ParseSwitchWord(const std::string& payload) {
    if (payload == "ON" || payload == "on" || payload == "1" || payload == "true")
        return true;
    if (payload == "OFF" || payload == "off" || payload == "0" || payload == "false")
        return false;
    return std::nullopt;
}

IgnoredCommand Ignored(const std::string& topic, const std::string& payload, const std::string& why) {
    return {"ignored " + QuotedForLog(topic, LoggedTopicBytes) + " " + QuotedForLog(payload, LoggedPayloadBytes) +
            ": " + why};
}

} // namespace

std::string QuotedForLog(const std::string& bytes, size_t most) {
    static const char* const Hex = "0123456789ABCDEF";
    std::string quoted = "\"";
    // `most` counts the bytes taken, not the characters written: a byte outside printable ASCII
    // becomes four, so 160 bytes can give 640 characters between the quotes.
    for (size_t i = 0; i < bytes.size() && i < most; ++i) {
        // Without the unsigned type a byte such as 0xC3 could be negative, and the shift would
        // index outside Hex.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F)
            quoted += static_cast<char>(c);
        else {
            quoted += "\\x";
            quoted += Hex[c >> 4];
            quoted += Hex[c & 0x0F];
        }
    }
    quoted += '"';
    if (bytes.size() > most)
        quoted += "...";
    return quoted;
}

IncomingCommand ParseIncomingCommand(const std::string& base, const std::string& topic, const std::string& payload) {
    if (payload.size() > MostCommandPayloadBytes)
        return IgnoredCommand{"dropped " + QuotedForLog(topic, LoggedTopicBytes) + ": a payload of " +
                              std::to_string(payload.size()) + " bytes, more than " +
                              std::to_string(MostCommandPayloadBytes)};
    const std::string outputs = base + "/out/";
    // The prefix ends in a slash, so with the base "kio" the topic "kio/outer/3/set" does not
    // match. A topic shorter than the prefix simply compares unequal.
    if (topic.compare(0, outputs.size(), outputs) != 0)
        return Ignored(topic, payload, "not a command topic");
    const std::string rest = topic.substr(outputs.size());
    const size_t slash = rest.find('/');
    // Without a slash the whole rest is taken as the number and the verb stays empty, which is
    // refused. "3/set/x" gives the verb "set/x" and is refused too.
    const std::optional<int> output = ParseOutputNumber(rest.substr(0, slash));
    const std::string verb = slash == std::string::npos ? "" : rest.substr(slash + 1);
    if (!output || (verb != "set" && verb != "pulse"))
        return Ignored(topic, payload, "not a command topic");

    if (verb == "set") {
        const std::optional<bool> on = ParseSwitchWord(payload);
        if (!on)
            return Ignored(topic, payload, "not ON, OFF, on, off, 1, 0, true or false");
        return SetOutput{*output, *on};
    }
    const std::optional<int64_t> milliseconds = ParseMilliseconds(payload);
    if (!milliseconds || *milliseconds < ShortestPulseMilliseconds || *milliseconds > LongestPulseMilliseconds)
        return Ignored(topic, payload, "not a duration from 1ms to 24h, such as 500ms, 2s or 1m30s");
    return PulseOutput{*output, *milliseconds};
}

} // namespace kio::serve::mqtt
