/*
 * Reads the four kinds of request body into a plain value, or into a 422 Problem whose sentence
 * shows the form expected. The JSON readers share one path: JsonObject parses without throwing,
 * OnlyMember insists on a single known key, and the reader checks the value's type before taking
 * it out. The login form is split and decoded by hand instead. Size limits and the Content-Type
 * are not checked in these readers.
 */
#include "RequestBodies.h"

#include "kio/ValueParsing.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace kio::serve::http {

namespace {

const char* const SwitchForm = "Send {\"on\": true} or {\"on\": false}.";
const char* const PulseForm =
    "Send {\"duration\": \"500ms\"}: a duration from 1ms to 24h such as 250ms, 1.5s or 1m30s.";

// The body as one JSON object, or nothing when it is not one.
std::optional<nlohmann::json> JsonObject(const std::string& body) {
    // The false turns exceptions off: malformed text gives a discarded value, which the next test
    // catches together with arrays, numbers and other non-objects.
    nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

// The value of the object's only member, when that member is `key`.
const nlohmann::json* OnlyMember(const nlohmann::json& object, const char* key) {
    // A further member is refused, not ignored: {"on": true, "x": 1} gives null. The pointer
    // returned leads into `object`, which must outlive it.
    if (object.size() != 1 || !object.contains(key))
        return nullptr;
    return &object.at(key);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A form field's text: "+" for a blank and %XX for a byte.
std::optional<std::string> FormDecoded(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%') {
            // Both digits must be there: in "a%41" the sign is at 1 and 1 + 2 is below the size 4,
            // while "a%4" has size 3 and is refused.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // %41 gives 4 * 16 + 1 = 65, the letter A. The skip of two passes the digits, and the
            // loop's own step passes the sign.
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

} // namespace

bool IsJsonContentType(std::string_view contentType) {
    const std::string_view type = contentType.substr(0, contentType.find(';'));
    const size_t end = type.find_last_not_of(" \t");
    // Blanks before the semicolon go, so "application/json ; charset=utf-8" still matches; a type
    // of blanks only becomes empty and does not.
    const std::string_view trimmed = type.substr(0, end == std::string_view::npos ? 0 : end + 1);
    const std::string_view json = "application/json";
    // The sizes must agree before std::equal runs, because it reads as many characters from `json`
    // as `trimmed` has.
    return trimmed.size() == json.size() &&
           std::equal(trimmed.begin(), trimmed.end(), json.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::variant<bool, Problem> ParseSwitchBody(const std::string& body) {
    const std::optional<nlohmann::json> object = JsonObject(body);
    if (!object)
        return Problem{422, std::string("The body is not a JSON object. ") + SwitchForm};
    const nlohmann::json* on = OnlyMember(*object, "on");
    if (!on || !on->is_boolean())
        return Problem{422, std::string("The body must hold \"on\" as true or false and nothing else. ") + SwitchForm};
    return on->get<bool>();
}

std::variant<int64_t, Problem> ParsePulseBody(const std::string& body) {
    const std::optional<nlohmann::json> object = JsonObject(body);
    if (!object)
        return Problem{422, std::string("The body is not a JSON object. ") + PulseForm};
    const nlohmann::json* duration = OnlyMember(*object, "duration");
    if (!duration || !duration->is_string())
        return Problem{422, std::string("The body must hold \"duration\" as a text and nothing else. ") + PulseForm};
    const std::string text = duration->get<std::string>();
    const std::optional<int64_t> milliseconds = ParseMilliseconds(text);
    // Both bounds are allowed: 24h comes to 86400000 and passes, one millisecond more does not.
    if (!milliseconds || *milliseconds < ShortestPulseMilliseconds || *milliseconds > LongestPulseMilliseconds)
        return Problem{422, "\"" + text + "\" is not a pulse's duration. " + PulseForm};
    return *milliseconds;
}

std::variant<std::string, Problem> ParseLoginForm(const std::string& body) {
    std::string_view rest = body;
    while (!rest.empty()) {
        const size_t end = rest.find('&');
        const std::string_view field = rest.substr(0, end);
        // For "a=1&password=x" the first round takes "a=1" and leaves "password=x"; after the last
        // field the rest is empty, which ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const size_t equals = field.find('=');
        // Other fields are passed over, and the first one named password decides. Without an
        // equals sign the whole field is the name, so a bare "password" gives an empty password,
        // not a refusal.
        if (field.substr(0, equals) != "password")
            continue;
        const std::optional<std::string> password =
            FormDecoded(equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1));
        // A bad escape ends the search, so it gets the same answer as a missing field.
        if (!password)
            break;
        return *password;
    }
    return Problem{422, "The login form must hold the password in its field \"password\"."};
}

std::variant<std::string, Problem> ParseLoginJson(const std::string& body) {
    const std::optional<nlohmann::json> object = JsonObject(body);
    const nlohmann::json* password = object ? OnlyMember(*object, "password") : nullptr;
    if (!password || !password->is_string())
        return Problem{422, "Send the password as {\"password\": \"...\"}."};
    return password->get<std::string>();
}

} // namespace kio::serve::http
