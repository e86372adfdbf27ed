/*
 * Pins down which texts are taken as an IPv4 address and as an address with a port. Both tests run
 * tables of accepted and rejected spellings through the parsers, and accepted endpoints are also
 * turned back into text.
 */
#include "kio/serve/Ipv4Endpoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kio::serve;

TEST(Ipv4EndpointTest, DottedDecimalOnly) {
    struct AddressCase {
        // A std::string rather than a char pointer, so that the last case can carry a zero byte:
        // its ten characters begin with a valid address, which must not be accepted on its own.
        std::string text;
        std::optional<Ipv4Address> address;
    };
    const std::vector<AddressCase> cases = {
        {"127.0.0.1", 0x7F000001},
        {"0.0.0.0", 0},
        {"255.255.255.255", 0xFFFFFFFF},
        {"192.168.1.20", 0xC0A80114},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"127.1", std::nullopt},
        {"2130706433", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"256.0.0.1", std::nullopt},
        {"1234.0.0.1", std::nullopt},
        {"01.2.3.4", std::nullopt},
        {"127.0.0.01", std::nullopt},
        {"127.00.0.1", std::nullopt},
        {"0x7F.0.0.1", std::nullopt},
        {"+1.2.3.4", std::nullopt},
        {"-1.2.3.4", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"1..2.3", std::nullopt},
        {"1.2.3.", std::nullopt},
        {".1.2.3", std::nullopt},
        {"localhost", std::nullopt},
        {"::1", std::nullopt},
        {std::string("1.2.3.4\0.5", 10), std::nullopt},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(ParseIpv4Address(c.text), c.address) << '"' << c.text << '"';
}

// Port 0 is valid and 65535 is the highest; signs and leading zeros are refused in the port too.
TEST(Ipv4EndpointTest, AnAddressAndADecimalPort) {
    struct EndpointCase {
        const char* text;
        bool valid;
        Ipv4Address address;
        uint16_t port;
    };
    const std::vector<EndpointCase> cases = {
        {"127.0.0.1:502", true, 0x7F000001, 502},
        {"0.0.0.0:0", true, 0, 0},
        {"10.0.0.2:65535", true, 0x0A000002, 65535},
        {"127.0.0.1", false, 0, 0},
        {":502", false, 0, 0},
        {"127.0.0.1:", false, 0, 0},
        {"127.0.0.1:65536", false, 0, 0},
        {"127.0.0.1:0502", false, 0, 0},
        {"127.0.0.1:+1", false, 0, 0},
        {"127.0.0.1:502:1", false, 0, 0},
        {"localhost:502", false, 0, 0},
        {"127.0.0.01:502", false, 0, 0},
    };
    for (const EndpointCase& c : cases) {
        const std::optional<Ipv4Endpoint> endpoint = ParseIpv4Endpoint(c.text);
        ASSERT_EQ(endpoint.has_value(), c.valid) << c.text;
        // Rejected texts have no endpoint to compare, so the zeros in their rows are never read.
        if (endpoint) {
            EXPECT_EQ(endpoint->Address, c.address) << c.text;
            EXPECT_EQ(endpoint->Port, c.port) << c.text;
            // The text must come back exactly, which is possible because leading zeros are refused
            // and each endpoint has just one accepted spelling.
            EXPECT_EQ(Ipv4EndpointText(*endpoint), c.text);
        }
    }
}

} // namespace
