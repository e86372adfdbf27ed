/*
 * Wraps OpenSSL's random generator, SHA-256 and constant-time comparison for byte strings, and
 * writes bytes as hexadecimal text.
 */
#include "Digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

namespace kio::secrets {

std::optional<std::string> RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    // RAND_bytes takes an int, so a larger count is refused before the cast could change it.
    if (count > INT_MAX || RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        return std::nullopt;
    return bytes;
}

std::string Sha256(const std::string& bytes) {
    std::string digest(32, '\0');
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), reinterpret_cast<unsigned char*>(digest.data()), &length, EVP_sha256(),
                    nullptr) ||
        length != digest.size())
        throw std::runtime_error("SHA-256 failed");
    return digest;
}

bool SameBytes(const std::string& a, const std::string& b) {
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string HexText(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // Taking each byte as unsigned keeps both indexes within 0 to 15; 0xAF gives "af".
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

} // namespace kio::secrets
