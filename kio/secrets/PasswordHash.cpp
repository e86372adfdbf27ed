/*
 * Makes and checks password hashes that carry their own parameters. HashPassword draws a new salt
 * and writes scheme, iteration count, salt and hash as one text; PasswordMatches parses such a
 * text, derives a hash from the offered password with the same parameters and compares the two.
 * Text that does not parse counts as no match, while a failing derivation throws.
 */
#include "PasswordHash.h"

#include "Base64.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

namespace kio::secrets {

namespace {

constexpr const char* Scheme = "pbkdf2-sha256";

} // namespace

std::string Pbkdf2Sha256(const std::string& password, const std::string& salt, unsigned long iterations,
                         size_t length) {
    std::string hash(length, '\0');
    // OpenSSL takes the count as an int, so one beyond that range is refused before the cast.
    if (iterations == 0 || iterations > static_cast<unsigned long>(std::numeric_limits<int>::max()) ||
        !PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                           reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                           static_cast<int>(iterations), EVP_sha256(), static_cast<int>(length),
                           reinterpret_cast<unsigned char*>(hash.data())))
        throw std::runtime_error("PBKDF2 failed");
    return hash;
}

std::string PasswordHashText(const std::string& password, const std::string& salt, unsigned long iterations) {
    // The base64 alphabet has no "$", so the separators stay unambiguous.
    return std::string(Scheme) + "$" + std::to_string(iterations) + "$" + Base64Encode(salt) + "$" +
           Base64Encode(Pbkdf2Sha256(password, salt, iterations));
}

std::optional<std::string> HashPassword(const std::string& password) {
    std::string salt(SaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) != 1)
        return std::nullopt;
    return PasswordHashText(password, salt, NewHashIterations);
}

std::optional<PasswordHash> ParsePasswordHash(const std::string& text) {
    const size_t first = text.find('$');
    // A missing separator carries npos on to third, so one test below covers all of them.
    const size_t second = first == std::string::npos ? first : text.find('$', first + 1);
    const size_t third = second == std::string::npos ? second : text.find('$', second + 1);
    if (third == std::string::npos || text.substr(0, first) != Scheme || text.find('$', third + 1) != std::string::npos)
        return std::nullopt;
    const std::string count = text.substr(first + 1, second - first - 1);
    // At most nine digits means at most 999999999, which fits an int and which std::stoul converts
    // without throwing. Refusing a leading zero also rules out a count of 0.
    if (count.empty() || count.size() > 9 || count.find_first_not_of("0123456789") != std::string::npos ||
        count[0] == '0')
        return std::nullopt;
    const std::optional<std::string> salt = Base64Decode(text.substr(second + 1, third - second - 1));
    const std::optional<std::string> hash = Base64Decode(text.substr(third + 1));
    // An empty hash must not pass: comparing zero bytes would succeed for every password.
    if (!salt || !hash || hash->empty())
        return std::nullopt;
    return PasswordHash{std::stoul(count), *salt, *hash};
}

bool PasswordMatches(const std::string& password, const std::string& stored) {
    const std::optional<PasswordHash> parts = ParsePasswordHash(stored);
    if (!parts)
        return false;
    // Count and length come from the stored text, so hashes made with another iteration count than
    // NewHashIterations still verify. The equal length also keeps the comparison below within both
    // buffers.
    const std::string computed = Pbkdf2Sha256(password, parts->Salt, parts->Iterations, parts->Hash.size());
    return CRYPTO_memcmp(computed.data(), parts->Hash.data(), computed.size()) == 0;
}

} // namespace kio::secrets
