#include "kio/serve/mqtt/BrokerUrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kio::serve::mqtt;

struct AcceptedCase {
    const char* text;
    bool tls;
    const char* host;
    uint16_t port;
};

TEST(BrokerUrlTest, TakesTheTwoSchemesWithTheirDefaultPorts) {
    const std::vector<AcceptedCase> cases = {
        {"mqtt://broker.example", false, "broker.example", 1883},
        {"mqtts://broker.example", true, "broker.example", 8883},
        {"mqtt://127.0.0.1:1884", false, "127.0.0.1", 1884},
        {"mqtts://10.0.0.5:443", true, "10.0.0.5", 443},
        {"MQTTS://Broker-1.example:8884", true, "Broker-1.example", 8884},
        {"mqtt://[::1]", false, "::1", 1883},
        {"mqtts://[fe80::1]:9000", true, "fe80::1", 9000},
        {"mqtt://localhost:65535", false, "localhost", 65535},
    };
    for (const AcceptedCase& c : cases) {
        std::string problem;
        const std::optional<BrokerUrl> url = ParseBrokerUrl(c.text, problem);
        ASSERT_TRUE(url) << c.text << ": " << problem;
        EXPECT_EQ(url->Tls, c.tls) << c.text;
        EXPECT_EQ(url->Host, c.host) << c.text;
        EXPECT_EQ(url->Port, c.port) << c.text;
    }
}

struct RefusedCase {
    const char* text;
    // A part of the message that tells the user what to change.
    const char* says;
};

TEST(BrokerUrlTest, RefusesEveryOtherFormSayingWhy) {
    const std::vector<RefusedCase> cases = {
        {"broker.example", "give mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"},
        {"tcp://broker.example", "give mqtt://HOST[:PORT]"},
        {"ws://broker.example:80", "give mqtt://HOST[:PORT]"},
        {"mqtt:/broker.example", "give mqtt://HOST[:PORT]"},
        {"mqtt://", "give mqtt://HOST[:PORT]"},
        {"mqtt://:1883", "give mqtt://HOST[:PORT]"},
        {"mqtt://user:secret@broker.example", "--mqtt-password-file or KIO_MQTT_PASSWORD"},
        {"mqtt://user@broker.example", "a user name or password does not go into the address"},
        {"mqtt://broker.example/topic", "nothing follows the port"},
        {"mqtt://broker.example:1883/", "nothing follows the port"},
        {"mqtt://broker.example?x=1", "nothing follows the port"},
        {"mqtt://broker.example#frag", "nothing follows the port"},
        {"mqtt://broker.example:", "the port is a number from 1 to 65535"},
        {"mqtt://broker.example:0", "the port is a number from 1 to 65535"},
        {"mqtt://broker.example:01883", "the port is a number from 1 to 65535"},
        {"mqtt://broker.example:65536", "the port is a number from 1 to 65535"},
        {"mqtt://broker.example:-1", "the port is a number from 1 to 65535"},
        {"mqtt://broker.example:18a3", "the port is a number from 1 to 65535"},
        {"mqtt://broker.example:1883:1", "the port is a number from 1 to 65535"},
        {"mqtt://bro ker.example", "is not a host name"},
        {"mqtt://-broker.example", "is not a host name"},
        {"mqtt://broker..example", "is not a host name"},
        {"mqtt://broker_1.example", "is not a host name"},
        {"mqtt://[::1", "an IPv6 address ends with ]"},
        {"mqtt://[::1]x", "give mqtt://HOST[:PORT]"},
        {"mqtt://[host.example]", "is not an IPv6 address"},
        {"mqtt://[]", "is not an IPv6 address"},
    };
    for (const RefusedCase& c : cases) {
        std::string problem;
        EXPECT_FALSE(ParseBrokerUrl(c.text, problem)) << c.text;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.text << " gave: " << problem;
    }
}

TEST(BrokerUrlTest, TheMessageForAnAddressWithAPasswordDoesNotRepeatIt) {
    // The address is not quoted back, since the password is part of it.
    for (const char* text : {"mqtt://user:s3cret@broker.example", "tcp://user:s3cret@broker.example",
                             "mqtt://user:s3cret@broker.example:99999"}) {
        std::string problem;
        ASSERT_FALSE(ParseBrokerUrl(text, problem)) << text;
        EXPECT_EQ(problem.find("s3cret"), std::string::npos) << problem;
    }
}

TEST(BrokerUrlTest, TheLogNamesTheAddressWithItsPort) {
    EXPECT_EQ(BrokerUrlText({false, "broker.example", 1883}), "mqtt://broker.example:1883");
    EXPECT_EQ(BrokerUrlText({true, "10.0.0.5", 8883}), "mqtts://10.0.0.5:8883");
    EXPECT_EQ(BrokerUrlText({false, "::1", 1884}), "mqtt://[::1]:1884");
}

TEST(BrokerUrlTest, OnlyThisMachinesAddressesAreLoopback) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"localhost", true},
        {"LocalHost", true},
        {"127.0.0.1", true},
        {"127.255.0.9", true},
        {"::1", true},
        {"128.0.0.1", false},
        {"10.0.0.1", false},
        {"broker.example", false},
        {"localhost.example", false},
        {"127.0.0.1.example", false},
        {"::2", false},
        {"0.0.0.0", false},
    };
    for (const auto& [host, loopback] : cases)
        EXPECT_EQ(IsLoopbackHost(host), loopback) << host;
}

TEST(BrokerUrlTest, PlainMqttToAnotherMachineIsWarnedOf) {
    const std::vector<std::pair<BrokerUrl, bool>> cases = {
        {{false, "broker.example", 1883}, true}, {{false, "10.0.0.5", 1883}, true},
        {{true, "broker.example", 8883}, false}, {{false, "127.0.0.1", 1883}, false},
        {{false, "localhost", 1884}, false},     {{false, "::1", 1883}, false},
    };
    for (const auto& [url, warned] : cases) {
        const std::string warning = PlainBrokerWarning(url);
        EXPECT_EQ(!warning.empty(), warned) << BrokerUrlText(url);
        if (warned) {
            EXPECT_EQ(warning.rfind(BrokerUrlText(url), 0), 0u) << warning;
            EXPECT_NE(warning.find("mqtts://"), std::string::npos) << warning;
        }
    }
}

} // namespace
