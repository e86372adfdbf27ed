// The HTTP face's options as the command line gives them, checked together: where it listens, HTTPS's files, and
// no listener beyond loopback without a password.
#include "kio/serve/http/HttpOptions.h"

#include "kio/CommandError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kio::serve::Ipv4Endpoint;
using kio::serve::http::HttpOptions;

// The options the words give, or the usage error's sentence.
struct Outcome {
    // Empty exactly when the words were refused; Error then holds the sentence.
    std::optional<HttpOptions> Options;
    std::string Error;
};

// Runs both steps as one, reading the words and then checking the options against each other, so a
// test need not know which of them refuses.
Outcome Given(const std::vector<std::string>& words) {
    try {
        const kio::ParsedWords parsed =
            kio::ParseOptionWords(kio::serve::http::HttpOptionDeclarations(), words, {}, {});
        return {kio::serve::http::HttpOptionsOf(parsed.Values), ""};
    } catch (const kio::CommandError& error) {
        // Checked here once for all refusals: each must carry exit code 1.
        EXPECT_EQ(error.ExitCode(), 1);
        return {std::nullopt, error.what()};
    }
}

// A dash stands for a listener that was not asked for, so the tables can hold plain text.
std::string Text(const std::optional<Ipv4Endpoint>& endpoint) {
    return endpoint ? kio::serve::Ipv4EndpointText(*endpoint) : "-";
}

TEST(HttpOptions, WhereEachListenerListens) {
    struct Case {
        std::vector<std::string> Words;
        std::string Http, Https;
    };
    const Case cases[] = {
        {{}, "-", "-"},
        {{"--http", "127.0.0.1:8081"}, "127.0.0.1:8081", "-"},
        {{"--http", "9000"}, "127.0.0.1:9000", "-"},
        {{"--http", "0"}, "127.0.0.1:0", "-"},
        {{"--http", "127.0.0.2"}, "127.0.0.2:8080", "-"},
        {{"--http", "0.0.0.0", "--http-password-file", "pw"}, "0.0.0.0:8080", "-"},
        {{"--https", "127.0.0.1", "--cert", "c.pem", "--key", "k.pem"}, "-", "127.0.0.1:8443"},
        {{"--http", "8080", "--https", "8443", "--cert", "c.pem", "--key", "k.pem"},
         "127.0.0.1:8080",
         "127.0.0.1:8443"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Given(c.Words);
        // Stops before empty options are dereferenced and shows the sentence that refused them.
        ASSERT_TRUE(outcome.Options) << outcome.Error;
        EXPECT_EQ(Text(outcome.Options->Http), c.Http);
        EXPECT_EQ(Text(outcome.Options->Https), c.Https);
    }
}

TEST(HttpOptions, WhatIsNotSafeOrNotWholeIsAUsageError) {
    struct Case {
        std::vector<std::string> Words;
        std::string Says;
    };
    // The password rule looks at each listener: a loopback --http does not excuse an --https on
    // 0.0.0.0. Among the ports, 65536 is one above the largest, 8080x has a letter left over, and
    // a colon needs a number after it. A host name is refused, as only IPv4 addresses are taken.
    const Case cases[] = {
        {{"--http", "0.0.0.0:8080"}, "needs a password"},
        {{"--http", "192.168.1.5"}, "needs a password"},
        {{"--http", "127.0.0.1:8080", "--https", "0.0.0.0", "--cert", "c", "--key", "k"}, "needs a password"},
        {{"--https", "8443"}, "--https needs --cert FILE and --key FILE"},
        {{"--https", "8443", "--cert", "c.pem"}, "--https needs --cert FILE and --key FILE"},
        {{"--http", "8080", "--key", "k.pem"}, "--cert and --key are for --https"},
        {{"--http-password-file", "pw"}, "neither of which was given"},
        {{"--http", "localhost:8080"}, "--http takes an IPv4 address and a port"},
        {{"--http", "8080x"}, "--http takes"},
        {{"--http", "65536"}, "--http takes"},
        {{"--http", "127.0.0.1:"}, "--http takes"},
        {{"--cert", ""}, "--cert takes a file's path"},
        {{"--new-token", "ci"}, "--new-token needs --http-password-file FILE"},
        {{"--new-token", "a b", "--http-password-file", "pw"}, "--new-token takes a name of 1 to 64"},
        {{"--new-token", "", "--http-password-file", "pw"}, "--new-token takes a name"},
        {{"--hash-password", "pw", "--new-token", "ci", "--http-password-file", "pw"}, "one at a time"},
        {{"--hash-password", "pw", "--http", "8080"}, "only write the password file"},
    };
    for (const Case& c : cases) {
        // Words that are wrongly accepted fail twice: there are options, and the empty error holds
        // none of the expected text.
        const Outcome outcome = Given(c.Words);
        EXPECT_FALSE(outcome.Options) << c.Says;
        EXPECT_NE(outcome.Error.find(c.Says), std::string::npos) << outcome.Error;
    }
}

TEST(HttpOptions, ThePasswordFileIsWrittenWithoutAListener) {
    // No listener is given here. Writing the password file is a whole command in itself, so the
    // rule that --http or --https must be there does not apply.
    const Outcome hash = Given({"--hash-password", "pw.txt"});
    ASSERT_TRUE(hash.Options) << hash.Error;
    EXPECT_EQ(hash.Options->HashPasswordFile, "pw.txt");
    EXPECT_TRUE(hash.Options->EditsPasswordFile());
    // The name shows that a dot and a dash are allowed in it, while the space in the table above
    // is not. The token's file is the one --http-password-file names.
    const Outcome token = Given({"--new-token", "build-server.1", "--http-password-file", "pw.txt"});
    ASSERT_TRUE(token.Options) << token.Error;
    EXPECT_EQ(token.Options->NewTokenName, "build-server.1");
    EXPECT_EQ(token.Options->PasswordFile, "pw.txt");
    // The same file option beside a listener means serving with that file, so EditsPasswordFile
    // has to be false. The caller can tell the two uses apart by it.
    const Outcome serving = Given({"--http", "0.0.0.0:8080", "--http-password-file", "pw.txt"});
    ASSERT_TRUE(serving.Options) << serving.Error;
    EXPECT_FALSE(serving.Options->EditsPasswordFile());
}

} // namespace
