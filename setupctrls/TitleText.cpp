/*
 * Turns a title into a caption or an identifier by copying it and leaving out unwanted characters.
 */
#include "TitleText.h"

#include <algorithm>

namespace setupctrls {

namespace {
// Plain range tests keep the result independent of the locale.
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::string StripAmpersands(const std::string& text) {
    std::string result = text;
    result.erase(std::remove(result.begin(), result.end(), '&'), result.end());
    return result;
}

std::string TitleToIdent(const std::string& text) {
    // With no letter or underscore the search ends at the end and the result is empty; "2nd Port
    // 4" gives "ndPort4".
    auto first = std::find_if(text.begin(), text.end(), [](char c) { return IsAsciiLetter(c) || c == '_'; });
    std::string result;
    for (auto it = first; it != text.end(); ++it)
        if (it == first || IsAsciiLetter(*it) || IsAsciiDigit(*it) || *it == '_')
            result += *it;
    return result;
}

} // namespace setupctrls
