// Whom a request comes from, as a table: the Host rule of a server without a password on loopback (DNS
// rebinding), and no state-changing request from another site's page.
#include "kio/serve/http/RequestOrigin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using kio::serve::http::CheckRequestOrigin;
using kio::serve::http::ListenerSide;
using kio::serve::http::OriginHeaders;

// Runs requests through CheckRequestOrigin and compares the status of the refusal, or 0 when there
// is none. A request is its method, Host, Origin and fetch-site value; None stands for a header
// that was not sent, which is a different case from an empty one. The listener supplies the port,
// the scheme and whether only loopback hosts are accepted. The second test looks at the wording of
// a refusal instead of its status.
const std::nullopt_t None = std::nullopt;

// The values are the port, whether the server speaks HTTPS, and whether the Host must be a
// loopback one. LocalOnly and WithPassword differ only in the last, so "bench.lab" passes with
// one, while names that are not loopback are refused with the other.
const ListenerSide LocalOnly{8080, false, true};
const ListenerSide LocalOnlyOnPort80{80, false, true};
const ListenerSide WithPassword{8080, false, false};
const ListenerSide Secure{8443, true, false};

struct Case {
    // Printed when the row fails, since the values alone do not say which rule was meant.
    const char* Why;
    ListenerSide Listener;
    OriginHeaders Request;
    // 0 when the request may go on.
    int Status;
};

TEST(RequestOrigin, HostAndOriginDecideWhetherARequestGoesOn) {
    const Case cases[] = {
        {"localhost with the port", LocalOnly, {"GET", "localhost:8080", None, None}, 0},
        {"host names in any case", LocalOnly, {"GET", "LocalHost:8080", None, None}, 0},
        {"127.0.0.1", LocalOnly, {"GET", "127.0.0.1:8080", None, None}, 0},
        {"another loopback address", LocalOnly, {"GET", "127.0.0.2:8080", None, None}, 0},
        {"IPv6 loopback", LocalOnly, {"GET", "[::1]:8080", None, None}, 0},
        {"a rebound DNS name", LocalOnly, {"GET", "attacker.example:8080", None, None}, 403},
        {"a name ending like localhost", LocalOnly, {"GET", "localhost.attacker.example:8080", None, None}, 403},
        {"the machine's LAN address", LocalOnly, {"GET", "192.168.1.5:8080", None, None}, 403},
        {"another port", LocalOnly, {"GET", "localhost:8081", None, None}, 403},
        {"no port on a server that is not on 80", LocalOnly, {"GET", "localhost", None, None}, 403},
        {"no port on port 80", LocalOnlyOnPort80, {"GET", "localhost", None, None}, 0},
        {"no Host at all", LocalOnly, {"GET", None, None, None}, 400},
        {"an empty Host", LocalOnly, {"GET", "", None, None}, 400},
        {"a Host with a path", LocalOnly, {"GET", "localhost:8080/x", None, None}, 400},
        {"a Host with a user", WithPassword, {"GET", "me@localhost:8080", None, None}, 400},
        {"a port out of range", LocalOnly, {"GET", "localhost:99999", None, None}, 400},
        {"an unclosed IPv6 literal", LocalOnly, {"GET", "[::1:8080", None, None}, 400},
        {"any name with a password", WithPassword, {"GET", "bench.lab:8080", None, None}, 0},
        {"a script's write (no Origin)", LocalOnly, {"PUT", "localhost:8080", None, None}, 0},
        {"the page's own write", LocalOnly, {"PUT", "localhost:8080", "http://localhost:8080", "same-origin"}, 0},
        {"the page's write under 127.0.0.1", LocalOnly, {"PUT", "127.0.0.1:8080", "http://127.0.0.1:8080", None}, 0},
        {"an origin written in capitals", WithPassword, {"PUT", "bench.lab:8080", "HTTP://Bench.Lab:8080", None}, 0},
        {"a default port written out", LocalOnlyOnPort80, {"POST", "localhost", "http://localhost:80", None}, 0},
        {"another site's page", LocalOnly, {"PUT", "localhost:8080", "http://attacker.example", "cross-site"}, 403},
        {"another site's page, no fetch metadata",
         WithPassword,
         {"POST", "bench.lab:8080", "http://evil.lab", None},
         403},
        {"another port of the same host", LocalOnly, {"PUT", "localhost:8080", "http://localhost:3000", None}, 403},
        {"another scheme", WithPassword, {"PUT", "bench.lab:8080", "https://bench.lab:8080", None}, 403},
        {"localhost's page writing to 127.0.0.1",
         LocalOnly,
         {"PUT", "127.0.0.1:8080", "http://localhost:8080", None},
         403},
        {"a sandboxed or file page", LocalOnly, {"PUT", "localhost:8080", "null", None}, 403},
        {"a same-site page on another port", LocalOnly, {"PUT", "localhost:8080", None, "same-site"}, 403},
        {"the address bar", LocalOnly, {"POST", "localhost:8080", None, "none"}, 0},
        {"a cross-site read is still a read",
         WithPassword,
         {"GET", "bench.lab:8080", "http://evil.lab", "cross-site"},
         0},
        {"a login from another site", WithPassword, {"POST", "bench.lab:8080", "http://evil.lab", "cross-site"}, 403},
        {"HTTPS origins", Secure, {"PUT", "bench.lab:8443", "https://bench.lab:8443", "same-origin"}, 0},
        {"HTTPS, plain origin", Secure, {"PUT", "bench.lab:8443", "http://bench.lab:8443", None}, 403},
    };
    for (const Case& c : cases) {
        const auto problem = CheckRequestOrigin(c.Request, c.Listener);
        // No problem counts as 0, the value the table uses for a request that may go on.
        EXPECT_EQ(problem ? problem->Status : 0, c.Status) << c.Why;
        if (problem) {
            // A bare phrase such as "Forbidden" has 9 characters and would fail; the detail has to
            // be a sentence.
            EXPECT_GT(problem->Detail.size(), 20u) << c.Why;
        }
    }
}

TEST(RequestOrigin, ALocalOnlyRefusalSaysWhichAddressToUse) {
    const auto problem = CheckRequestOrigin({"GET", "attacker.example:8080", None, None}, LocalOnly);
    // Stops here if the request was let through, as the lines below read the problem.
    ASSERT_TRUE(problem);
    // The port in the suggested address is the listener's 8080, so the text must follow the
    // listener and not a fixed port.
    EXPECT_NE(problem->Detail.find("http://localhost:8080/"), std::string::npos) << problem->Detail;
    EXPECT_NE(problem->Detail.find("password"), std::string::npos) << problem->Detail;
}

} // namespace
