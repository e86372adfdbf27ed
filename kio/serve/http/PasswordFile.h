// The HTTP face's password file: the salted PBKDF2-SHA256 hash of the password and the SHA-256 hashes of the API
// tokens with their names, never a password or a token itself. A text file, a line each:
//
//   # kio serve's HTTP password and tokens, as hashes (kio serve --hash-password, --new-token)
//   password pbkdf2-sha256$600000$<salt>$<hash>
//   token build-server sha256$<hash>
//
// A token is a random 256-bit value shown once when it is made; a fast hash keeps it safe, since nobody can guess
// 256 bits, whereas a password that a person chose needs the slow, salted one.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kio::serve::http {

struct StoredToken {
    std::string Name;
    // The 32 bytes of the token's SHA-256 digest.
    std::string Digest;
};

struct Credentials {
    // PasswordHash's stored form; empty: no password yet (a file with tokens only).
    std::string PasswordHash;
    std::vector<StoredToken> Tokens;
};

// The random bytes of a new token.
constexpr size_t TokenBytes = 32;

// What the file says, or the sentence that tells what is wrong with it and on which line: an unknown line, a
// second password, a password hash of another form or with fewer than NewHashIterations, a token's name twice.
std::variant<Credentials, std::string> ParsePasswordFile(const std::string& text);

// The file's text (CR LF line ends), with the comment line first.
std::string PasswordFileText(const Credentials& credentials);

// A token's name: 1 to 64 letters, digits, '-', '_' and '.'.
bool IsTokenName(const std::string& name);

// The token as it is shown and sent: "kio_" and the random bytes in hexadecimal.
std::string TokenText(const std::string& randomBytes);

// The name of the stored token the presented one is, compared through its digest; nothing for any other.
std::optional<std::string> TokenNamed(const Credentials& credentials, const std::string& presented);

// The credentials with the token added, or with the token of that name replaced.
Credentials WithToken(Credentials credentials, const std::string& name, const std::string& token);

} // namespace kio::serve::http
