// The form in which a password that kio asks for (the HTTP face's) is kept: its PBKDF2-HMAC-SHA256 hash with a
// random salt, written "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>". Checking a password computes the
// hash again with the stored salt and count; the password itself is never kept.
#pragma once

#include <optional>
#include <string>

namespace kio::secrets {

// At least this many iterations for a new hash (OWASP's figure for PBKDF2-HMAC-SHA256).
constexpr unsigned long NewHashIterations = 600000;
constexpr size_t SaltBytes = 16;
constexpr size_t HashBytes = 32;

// PBKDF2-HMAC-SHA256 of the password with that salt and count, `length` bytes.
std::string Pbkdf2Sha256(const std::string& password, const std::string& salt, unsigned long iterations,
                         size_t length = HashBytes);

// The stored form of the password with a fresh random salt and NewHashIterations; nothing when the system gives no
// random bytes.
std::optional<std::string> HashPassword(const std::string& password);
// The stored form with the salt and count given (for tests and for checking).
std::string PasswordHashText(const std::string& password, const std::string& salt, unsigned long iterations);

struct PasswordHash {
    unsigned long Iterations = 0;
    std::string Salt;
    std::string Hash;
};
// The parts of a stored form; nothing when the text is not one (wrong scheme, count below 1, bad base64).
std::optional<PasswordHash> ParsePasswordHash(const std::string& text);

// Whether the password is the one the stored form was made from; compared in constant time.
bool PasswordMatches(const std::string& password, const std::string& stored);

} // namespace kio::secrets
