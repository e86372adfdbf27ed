/*
 * Translates between the password file's text and Credentials, and makes and looks up tokens,
 * without touching the disk. ParsePasswordFile stops at the first bad line and returns a sentence
 * in place of the credentials; PasswordFileText writes a form that it reads back. WithToken and
 * TokenNamed both hash the token's whole text, prefix included, so a token is found only when
 * presented exactly as TokenText made it.
 */
#include "PasswordFile.h"

#include "kio/secrets/Base64.h"
#include "kio/secrets/Digest.h"
#include "kio/secrets/PasswordHash.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace kio::serve::http {

namespace {

const std::string TokenScheme = "sha256$";
const std::string TokenPrefix = "kio_";

std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    std::string word;
    // Blanks of any number separate words, and the CR that getline leaves from a CR LF line end is
    // dropped as one of them.
    while (stream >> word)
        words.push_back(word);
    return words;
}

std::optional<std::string> ParseTokenDigest(const std::string& text) {
    if (text.compare(0, TokenScheme.size(), TokenScheme) != 0)
        return std::nullopt;
    const std::optional<std::string> digest = secrets::Base64Decode(text.substr(TokenScheme.size()));
    // Base64 of any other length can be well formed yet is no SHA-256 digest, so it is refused
    // here and every parsed token holds 32 bytes.
    if (!digest || digest->size() != 32)
        return std::nullopt;
    return digest;
}

std::string LineError(size_t number, const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
}

} // namespace

bool IsTokenName(const std::string& name) {
    // Blanks are left out because a name must stay one word of its three-word line. The cast
    // matters: isalnum is undefined for a negative char.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

std::variant<Credentials, std::string> ParsePasswordFile(const std::string& text) {
    Credentials credentials;
    std::istringstream lines(text);
    std::string line;
    for (size_t number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> words = Words(line);
        // An empty line must be tested first, since words[0] exists only when there is a word. A
        // '#' starts a comment only at the line's first word; after a complete entry it makes one
        // word too many and the line is refused.
        if (words.empty() || words[0][0] == '#')
            continue;
        if (words[0] == "password" && words.size() == 2) {
            if (!credentials.PasswordHash.empty())
                return LineError(number, "a second password; the file holds one");
            const std::optional<secrets::PasswordHash> hash = secrets::ParsePasswordHash(words[1]);
            if (!hash)
                return LineError(number, "the password is not a hash of the form pbkdf2-sha256$N$salt$hash");
            if (hash->Iterations < secrets::NewHashIterations)
                return LineError(number, "the password's hash has " + std::to_string(hash->Iterations) +
                                             " iterations, fewer than " + std::to_string(secrets::NewHashIterations) +
                                             "; make it again with kio serve --hash-password");
            // The text itself is kept, not the parsed hash, so PasswordFileText writes the same
            // hash back when only a token changes.
            credentials.PasswordHash = words[1];
        } else if (words[0] == "token" && words.size() == 3) {
            if (!IsTokenName(words[1]))
                return LineError(number, "a token's name is 1 to 64 letters, digits, '-', '_' and '.'");
            const std::optional<std::string> digest = ParseTokenDigest(words[2]);
            if (!digest)
                return LineError(number, "the token is not a hash of the form sha256$<base64>");
            // Names are compared exactly, so "Build" and "build" are two tokens.
            for (const StoredToken& token : credentials.Tokens)
                if (token.Name == words[1])
                    return LineError(number, "a second token named " + words[1]);
            credentials.Tokens.push_back({words[1], *digest});
        } else {
            return LineError(number, "neither \"password HASH\" nor \"token NAME HASH\"");
        }
    }
    return credentials;
}

std::string PasswordFileText(const Credentials& credentials) {
    std::string text = "# kio serve's HTTP password and tokens, as hashes (kio serve --hash-password, --new-token)\r\n";
    if (!credentials.PasswordHash.empty())
        text += "password " + credentials.PasswordHash + "\r\n";
    for (const StoredToken& token : credentials.Tokens)
        text += "token " + token.Name + " " + TokenScheme + secrets::Base64Encode(token.Digest) + "\r\n";
    return text;
}

std::string TokenText(const std::string& randomBytes) {
    return TokenPrefix + secrets::HexText(randomBytes);
}

std::optional<std::string> TokenNamed(const Credentials& credentials, const std::string& presented) {
    const std::string digest = secrets::Sha256(presented);
    std::optional<std::string> found;
    // Every stored digest is compared, so that the time does not tell which one matched.
    for (const StoredToken& token : credentials.Tokens)
        if (secrets::SameBytes(digest, token.Digest) && !found)
            found = token.Name;
    return found;
}

Credentials WithToken(Credentials credentials, const std::string& name, const std::string& token) {
    const std::string digest = secrets::Sha256(token);
    // Replacing in place keeps names unique, which ParsePasswordFile insists on, and leaves the
    // other tokens in their order. The old token of that name stops matching, since its digest is
    // overwritten.
    for (StoredToken& stored : credentials.Tokens) {
        if (stored.Name == name) {
            stored.Digest = digest;
            return credentials;
        }
    }
    credentials.Tokens.push_back({name, digest});
    return credentials;
}

} // namespace kio::serve::http
