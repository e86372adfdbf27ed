/*
 * Builds a JSON string in one pass over the bytes, escaping only those that may not stand as they
 * are.
 */
#include "board/JsonText.h"

#include <cstdio>

namespace board {

std::string JsonString(const std::string& utf8) {
    std::string json = "\"";
    for (char c : utf8) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\b':
            json += "\\b";
            break;
        case '\f':
            json += "\\f";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            // Where char is signed, the bytes of a multi-byte UTF-8 character are negative;
            // without the cast they would pass as control characters and be escaped.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[sizeof "\\u0000"];
                std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + '"';
}

} // namespace board
