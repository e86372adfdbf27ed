// Secrets in the configuration: DPAPI seals that only this machine opens, their text form, and the password hash
// against published PBKDF2-HMAC-SHA256 vectors.
#include "kio/secrets/Base64.h"
#include "kio/secrets/PasswordHash.h"
#include "kio/secrets/StoredSecret.h"
#include "platform/DataProtection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The cast comes before the shift because char is signed here: 0xFF would otherwise be -1 and
// index in front of the digits. The byte 0xAF gives digits[10] and digits[15], "af".
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

TEST(Base64, RoundTripsAndRefusesWhatIsNotIt) {
    // One, two and three bytes need two, one and no padding characters. The last case needs its
    // length spelled out, as the text would otherwise end at its null byte; 00 FF FE splits into
    // the six-bit values 0, 15, 63 and 62, which gives "AP/+" and so covers both characters that
    // are neither letter nor digit.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(kio::secrets::Base64Encode(bytes), text);
        EXPECT_EQ(kio::secrets::Base64Decode(text), bytes) << text;
    }
    // In order: padding too short, none, too long, a character outside the alphabet, more text
    // after the padding, and padding in the middle of a group.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm=v"})
        EXPECT_EQ(kio::secrets::Base64Decode(bad), std::nullopt) << bad;
}

TEST(PasswordHash, Pbkdf2Sha256MatchesPublishedVectors) {
    struct Vector {
        std::string password, salt;
        unsigned long iterations;
        size_t length;
        const char* hex;
    };
    // SHA-256 gives 32 bytes, so the 64-byte vectors need a second block and would show a wrong
    // block counter, which the 32-byte ones cannot.
    const Vector vectors[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        // RFC 7914, section 11.
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e3"
         "0bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1"
         "d078478f62b397f33c8d"},
    };
    for (const Vector& vector : vectors)
        EXPECT_EQ(Hex(kio::secrets::Pbkdf2Sha256(vector.password, vector.salt, vector.iterations, vector.length)),
                  vector.hex)
            << vector.password << " " << vector.iterations;
}

TEST(PasswordHash, StoredFormChecksTheRightPasswordOnly) {
    const std::string stored = kio::secrets::PasswordHashText("password", "salt", 4096);
    // Four fields parted by $: scheme, iterations, salt and hash, the last two in Base64. The hash
    // is that of the 4096-iteration vector above: its first bytes c5 e4 78 encode as "xeR4".
    EXPECT_EQ(stored, "pbkdf2-sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=");
    EXPECT_TRUE(kio::secrets::PasswordMatches("password", stored));
    EXPECT_FALSE(kio::secrets::PasswordMatches("Password", stored));
    EXPECT_FALSE(kio::secrets::PasswordMatches("", stored));

    const std::optional<std::string> fresh = kio::secrets::HashPassword("p\xC3\xA4ss");
    ASSERT_TRUE(fresh);
    const auto parts = kio::secrets::ParsePasswordHash(*fresh);
    ASSERT_TRUE(parts);
    // A lower bound, so the count may be raised without touching the test; the count is stored in
    // the text, so older hashes can still be checked with their own.
    EXPECT_GE(parts->Iterations, 600000u);
    EXPECT_EQ(parts->Salt.size(), kio::secrets::SaltBytes);
    EXPECT_TRUE(kio::secrets::PasswordMatches("p\xC3\xA4ss", *fresh));
    EXPECT_NE(kio::secrets::HashPassword("p\xC3\xA4ss"), fresh) << "each hash has a salt of its own";

    // Covers a form without its hash, another scheme, zero iterations, a count that is no number,
    // an empty hash and one field too many.
    for (const char* bad :
         {"", "pbkdf2-sha256$4096$c2FsdA==", "sha1$4096$c2FsdA==$AAAA", "pbkdf2-sha256$0$c2FsdA==$AAAA",
          "pbkdf2-sha256$x$c2FsdA==$AAAA", "pbkdf2-sha256$4096$c2FsdA==$", "pbkdf2-sha256$1$a$b$c"})
        EXPECT_FALSE(kio::secrets::ParsePasswordHash(bad)) << bad;
}

TEST(StoredSecret, SealedForThisMachineRoundTripsAndHidesTheSecret) {
    const std::string secret = "s3cret p\xC3\xA4ss";
    const std::optional<std::string> stored = kio::secrets::ProtectSecret(secret);
    ASSERT_TRUE(stored) << GetLastError();
    EXPECT_TRUE(kio::secrets::IsProtectedForm(*stored));
    EXPECT_EQ(stored->find("s3cret"), std::string::npos);
    EXPECT_EQ(kio::secrets::RevealSecret(*stored), secret);

    // 6 is the length of "dpapi:". The search is repeated on the decoded bytes because Base64
    // alone would already hide the word, even if nothing had been encrypted.
    std::string sealed = *kio::secrets::Base64Decode(stored->substr(6));
    EXPECT_EQ(sealed.find("s3cret"), std::string::npos) << "the seal holds the secret in the clear";
    // The last byte of the seal (its signature) altered: DPAPI's integrity check refuses it. (Wine leaves the
    // seal's header out of the check, so only the encrypted part and the signature are altered here.)
    sealed.back() ^= 1;
    EXPECT_EQ(kio::secrets::RevealSecret("dpapi:" + kio::secrets::Base64Encode(sealed)), std::nullopt);
    // This text lacks the prefix, and the next has the prefix but does not decode. Both give an
    // empty result and not an exception.
    EXPECT_EQ(kio::secrets::RevealSecret(secret), std::nullopt);
    EXPECT_EQ(kio::secrets::RevealSecret("dpapi:not base64"), std::nullopt);
}

} // namespace
