// Random bytes from the system's generator, SHA-256, and comparing secrets in constant time (OpenSSL's): what
// session cookies and API tokens are made and checked with.
#pragma once

#include <optional>
#include <string>

namespace kio::secrets {

// `count` bytes from the system's cryptographic random generator; nothing when it gives none.
std::optional<std::string> RandomBytes(size_t count);

// The 32 bytes of the SHA-256 digest of the bytes.
std::string Sha256(const std::string& bytes);

// Whether the two are the same bytes, in a time that depends on their length only.
bool SameBytes(const std::string& a, const std::string& b);

// The bytes as lower-case hexadecimal digits, two for each.
std::string HexText(const std::string& bytes);

} // namespace kio::secrets
