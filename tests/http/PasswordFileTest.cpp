// The password file: what it holds is read back as written, a file of another form is refused with the line at
// fault, and a token is known by its digest alone.
#include "kio/serve/http/PasswordFile.h"

#include "kio/secrets/Base64.h"
#include "kio/secrets/Digest.h"
#include "kio/secrets/PasswordHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kio::serve::http::Credentials;
using kio::serve::http::ParsePasswordFile;
using kio::serve::http::PasswordFileText;
using kio::serve::http::TokenNamed;
using kio::serve::http::TokenText;
using kio::serve::http::WithToken;

// Takes stored credentials to text and back, and feeds the parser texts it must refuse. A test
// builds Credentials with Hash and WithToken, PasswordFileText turns them into lines, and
// ParsePasswordFile gives back either Credentials or a sentence about the fault. Fault reduces
// that either-or to a plain string for the table of refusals. The hashes made here share one
// password and this fixed Salt, so equal iteration counts give equal text and can be compared as
// strings.
const std::string Salt = "0123456789abcdef";

// The static is filled on the first call whatever count is asked for, so even Hash(1000) pays for
// the full derivation once; other counts are derived anew on each call.
std::string Hash(unsigned long iterations) {
    // The full count takes a while; it is computed once.
    static const std::string full = kio::secrets::PasswordHashText("correct horse", Salt, 600000);
    return iterations == 600000 ? full : kio::secrets::PasswordHashText("correct horse", Salt, iterations);
}

std::string Fault(const std::string& text) {
    const auto parsed = ParsePasswordFile(text);
    // An accepted text gives an empty string, in which no expected words can be found, so a
    // wrongly accepted text fails its row.
    return std::holds_alternative<std::string>(parsed) ? std::get<std::string>(parsed) : "";
}

TEST(PasswordFile, WhatIsWrittenIsReadBackAndHoldsNoSecretInTheClear) {
    // 32 bytes of 0x5A become 64 hex digits after the prefix, 68 characters in all.
    const std::string token = TokenText(std::string(32, '\x5A'));
    std::string hex;
    for (int i = 0; i < 32; ++i)
        hex += "5a";
    EXPECT_EQ(token, "kio_" + hex);
    Credentials credentials;
    credentials.PasswordHash = Hash(600000);
    // The second token is not of the form TokenText gives, yet it is found again below: lookup
    // goes by digest, not by form.
    credentials = WithToken(WithToken(credentials, "ci", token), "desk", "kio_other");

    const std::string text = PasswordFileText(credentials);
    EXPECT_EQ(text.find("correct horse"), std::string::npos);
    EXPECT_EQ(text.find(token), std::string::npos);
    EXPECT_NE(text.find("password pbkdf2-sha256$600000$"), std::string::npos);
    // The digest covers the whole token text, "kio_" included, not the 32 bytes behind it.
    EXPECT_NE(text.find("token ci sha256$" + kio::secrets::Base64Encode(kio::secrets::Sha256(token))),
              std::string::npos);

    const auto parsed = ParsePasswordFile(text);
    ASSERT_TRUE(std::holds_alternative<Credentials>(parsed)) << std::get<std::string>(parsed);
    const Credentials& read = std::get<Credentials>(parsed);
    EXPECT_EQ(read.PasswordHash, credentials.PasswordHash);
    EXPECT_TRUE(kio::secrets::PasswordMatches("correct horse", read.PasswordHash));
    EXPECT_EQ(TokenNamed(read, token), "ci");
    EXPECT_EQ(TokenNamed(read, "kio_other"), "desk");
}

TEST(PasswordFile, OnlyATokenThatWasStoredIsKnown) {
    const std::string token = TokenText(std::string(32, '\x01'));
    const Credentials credentials = WithToken({}, "ci", token);
    // The last entry is the stored digest itself: reading the file must not be enough to present a
    // token.
    for (const std::string& other : {std::string(), token.substr(0, token.size() - 1), token + "0",
                                     "kio_" + std::string(64, '0'), credentials.Tokens[0].Digest})
        EXPECT_FALSE(TokenNamed(credentials, other)) << other;
}

TEST(PasswordFile, ANewTokenOfANameReplacesTheOldOne) {
    const Credentials credentials = WithToken(WithToken({}, "ci", "kio_old"), "ci", "kio_new");
    ASSERT_EQ(credentials.Tokens.size(), 1u);
    EXPECT_FALSE(TokenNamed(credentials, "kio_old"));
    EXPECT_EQ(TokenNamed(credentials, "kio_new"), "ci");
}

TEST(PasswordFile, AFileOfAnotherFormIsRefusedWithTheLineAtFault) {
    // A digest of the right length, so that the rows using it can fail only for the name or the
    // repetition.
    const std::string digest = "sha256$" + kio::secrets::Base64Encode(std::string(32, 'x'));
    struct Case {
        std::string Text;
        std::string Says;
    };
    const Case cases[] = {
        {"correct horse\n", "line 1: neither"},
        {"# comment\n\npassword " + Hash(600000) + "\npassword " + Hash(600000) + "\n", "line 4: a second password"},
        {"password " + Hash(1000) + "\n", "fewer than 600000"},
        {"password sha1$1$a$b\n", "pbkdf2-sha256$N$salt$hash"},
        {"password " + Hash(600000) + " extra\n", "neither"},
        {"token ci sha256$short\n", "sha256$<base64>"},
        {"token ci " + Hash(600000) + "\n", "sha256$<base64>"},
        {"token a/b " + digest + "\n", "a token's name"},
        {"token ci " + digest + "\ntoken ci " + digest + "\n", "line 2: a second token named ci"},
    };
    for (const Case& c : cases) {
        const std::string fault = Fault(c.Text);
        EXPECT_NE(fault.find(c.Says), std::string::npos) << c.Text << " -> " << fault;
    }
}

TEST(PasswordFile, CommentsBlankLinesAndWindowsLineEndsAreTaken) {
    // A carriage return left on the last line would become part of the hash and fail the
    // comparison below.
    const auto parsed = ParsePasswordFile("# kio\r\n\r\n  password " + Hash(600000) + "\r\n");
    ASSERT_TRUE(std::holds_alternative<Credentials>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<Credentials>(parsed).PasswordHash, Hash(600000));
}

} // namespace
