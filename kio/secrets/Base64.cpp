/*
 * Converts between bytes and padded base64 text, three bytes to four characters at a time. Both
 * directions gather a group in a 24-bit number and take it apart again from the high end; the
 * decoder refuses malformed text instead of skipping over it.
 */
#include "Base64.h"

namespace kio::secrets {

namespace {

const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string Base64Encode(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast keeps bytes from 0x80 up from being sign-extended over the group. Missing bytes
        // stay zero: "Ma" gives 0x4D6100 and so "TWE=".
        unsigned long group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 2]);
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? Alphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? Alphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::string> Base64Decode(const std::string& text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts only in the last group; an equals sign anywhere else reaches ValueOf,
        // which returns -1 for it.
        const size_t padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // Refuses a group such as "AB=C", where a character follows the padding.
        if (padding == 1 && text[i + 2] == '=')
            return std::nullopt;
        unsigned long group = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int value = k >= 4 - padding ? 0 : ValueOf(text[i + k]);
            if (value < 0)
                return std::nullopt;
            group = (group << 6) | static_cast<unsigned long>(value);
        }
        bytes += static_cast<char>((group >> 16) & 0xFF);
        // One padding character leaves two bytes and two leave one.
        if (padding < 2)
            bytes += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1)
            bytes += static_cast<char>(group & 0xFF);
    }
    return bytes;
}

} // namespace kio::secrets
