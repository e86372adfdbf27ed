/*
 * Builds topics by adding fixed levels and numbers to a base, and derives or checks the base
 * itself. The builders check nothing, so a base given by the user must pass TopicPrefixProblem
 * before it reaches them. The command topics grow out of OutputTopic, but the two subscriptions
 * spell out "/out/" themselves: change one and the other must follow, or commands no longer
 * arrive.
 */
#include "Topics.h"

#include <algorithm>

namespace kio::serve::mqtt {

const char* const StatusOnline = "online";
const char* const StatusOffline = "offline";
const char* const StatusReadFailed = "read failed";

namespace {

constexpr size_t MostPrefixBytes = 200;

// Leaves out "-": DefaultBaseTopic admits it separately, while BaseAsId has to replace it.
bool IsIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Well-formed UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF), which MQTT asks of every topic.
bool IsUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only begin overlong forms, so the range starts at C2. A stray
        // continuation byte matches no range and is refused below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else
            return false;
        // Checked before the continuation bytes are read, so a character cut off at the end is not
        // read past the text.
        if (i + length > text.size())
            return false;
        for (int k = 1; k < length; ++k) {
            if (!IsUtf8Continuation(text[i + k]))
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // The smallest code that needs this length; E0 80 AF decodes to 0x2F, below 0x800, and is
        // refused as overlong.
        const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string Numbered(const std::string& base, const char* direction, int n) {
    return base + "/" + direction + "/" + std::to_string(n);
}

} // namespace

std::string DefaultBaseTopic(const std::string& computerNameUtf8, int32_t device) {
    std::string name;
    for (const char c : computerNameUtf8 + "-" + std::to_string(device)) {
        // Goes byte by byte: the lead byte of a character outside ASCII gives one "_" and its
        // continuation bytes give nothing, so "BÜRO" with device 1 becomes "korvel/b_ro-1".
        const char lower = LowerAscii(c);
        if (IsIdCharacter(lower) || lower == '-')
            name += lower;
        else if (!IsUtf8Continuation(c))
            name += '_';
    }
    return "korvel/" + name;
}

std::string DefaultClientId(const std::string& base) {
    std::string id = base;
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
}

std::string TopicPrefixProblem(const std::string& prefix, const std::string& what) {
    const std::string given = what + " \"" + prefix + "\"";
    // Must come first: front() and back() further down need at least one character.
    if (prefix.empty())
        return what + " is empty: give a topic such as korvel/desk";
    // Counts bytes, not characters, so "ü" takes two of the 200.
    if (prefix.size() > MostPrefixBytes)
        return what + " is longer than " + std::to_string(MostPrefixBytes) + " bytes";
    if (prefix.find_first_of("+#") != std::string::npos)
        return given + " holds a wildcard (+ or #), which a topic cannot";
    if (std::any_of(prefix.begin(), prefix.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return what + " holds a control character";
    if (!IsUtf8(prefix))
        return what + " is not UTF-8 text";
    if (prefix.front() == '$')
        return given + " begins with $, which is kept for the broker's own topics";
    // Catches "/a", "a/" and "a//b" alike.
    if (prefix.front() == '/' || prefix.back() == '/' || prefix.find("//") != std::string::npos)
        return given + " has an empty level: give levels joined by single slashes, such as korvel/desk";
    return "";
}

std::string BaseAsId(const std::string& base) {
    std::string id;
    for (const char c : base) {
        const char lower = LowerAscii(c);
        // Replaces every byte, unlike DefaultBaseTopic, so "ü" becomes "__".
        id += IsIdCharacter(lower) ? lower : '_';
    }
    return id;
}

std::string StatusTopic(const std::string& base) {
    return base + "/status";
}

std::string StateTopic(const std::string& base) {
    return base + "/state";
}

std::string OutputTopic(const std::string& base, int output) {
    return Numbered(base, "out", output);
}

std::string InputTopic(const std::string& base, int input) {
    return Numbered(base, "in", input);
}

std::string SetTopic(const std::string& base, int output) {
    return OutputTopic(base, output) + "/set";
}

std::string PulseTopic(const std::string& base, int output) {
    return OutputTopic(base, output) + "/pulse";
}

std::string SetSubscription(const std::string& base) {
    return base + "/out/+/set";
}

std::string PulseSubscription(const std::string& base) {
    return base + "/out/+/pulse";
}

} // namespace kio::serve::mqtt
