// The page and the API's description as kio carries them: each file the routes name is there with its type and the
// page's security headers, the page keeps within its size and its policy (no inline script or style), and the
// OpenAPI document describes exactly the routes there are.
#include "kio/serve/http/EmbeddedFiles.h"
#include "kio/serve/http/PageAssets.h"
#include "kio/serve/http/Routes.h"
#include "kio/serve/http/SecurityHeaders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <set>
#include <string>

namespace {

using namespace kio::serve::http;

// Returns the first header of exactly this name, or an empty string when there is none.
std::string HeaderOf(const Response& response, const std::string& name) {
    for (const auto& [key, value] : response.Headers) {
        if (key == name)
            return value;
    }
    return "";
}

// Asks the router for the file's name instead of repeating it here, so the tests below cover the
// route and the embedded file together.
std::string AssetOf(const std::string& path) {
    const auto routed = Route({"GET", path}, RoutePolicy{});
    EXPECT_TRUE(std::holds_alternative<Action>(routed)) << path;
    // The expectation above does not stop the test. A path that is not routed to an action gives
    // an empty name, as std::get would throw on the wrong alternative.
    return std::holds_alternative<Action>(routed) ? std::get<Action>(routed).Asset : "";
}

TEST(PageFiles, EachPageFileIsThereWithItsTypeAndTheSecurityHeaders) {
    // Paths as a browser asks for them, with the content type each must get. As nosniff is sent
    // too, a browser refuses a script or style sheet of the wrong type.
    const std::pair<const char*, const char*> files[] = {
        {"/", "text/html; charset=utf-8"},
        {"/login", "text/html; charset=utf-8"},
        {"/style.css", "text/css; charset=utf-8"},
        {"/app.js", "text/javascript; charset=utf-8"},
        {"/login.js", "text/javascript; charset=utf-8"},
    };
    for (const auto& [path, type] : files) {
        const std::optional<Response> response = PageFileResponse(AssetOf(path));
        // Stops at a missing file, since the lines below dereference the response.
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->ContentType, type) << path;
        EXPECT_FALSE(response->Body.empty()) << path;
        // The whole policy is compared, so every page file has to send the same one.
        EXPECT_EQ(HeaderOf(*response, "Content-Security-Policy"), ContentSecurityPolicy) << path;
        EXPECT_EQ(HeaderOf(*response, "X-Content-Type-Options"), "nosniff") << path;
        EXPECT_EQ(HeaderOf(*response, "Referrer-Policy"), "same-origin") << path;
    }
    // An unknown name gives an empty result, not an empty page.
    EXPECT_FALSE(PageFileResponse("page/missing.html"));
}

TEST(PageFiles, ThePolicyAllowsNoInlineCodeNoEvalAndNoFrames) {
    // default-src 'none' refuses each kind of resource that the policy does not allow by name. It
    // does not cover framing, so frame-ancestors must be there in its own right.
    const std::string policy = ContentSecurityPolicy;
    EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos);
    EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
    EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos);
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
}

TEST(PageFiles, TheHtmlHasNoInlineScriptStyleOrHandlerAndLoadsOnlyItsOwnFiles) {
    // Finds a script tag without a src before its closing bracket: <script> matches, <script
    // src="/app.js"> does not.
    const std::regex inlineScript("<script(?![^>]*\\bsrc=)[^>]*>", std::regex::icase);
    // The space before the name keeps attributes that merely end in style, such as data-style,
    // from matching.
    const std::regex styleAttribute("<[^>]*\\sstyle\\s*=", std::regex::icase);
    const std::regex styleElement("<style[\\s>]", std::regex::icase);
    // Finds event attributes such as onclick= inside a tag. The policy would block them, so the
    // page would stop working without this being noticed here.
    const std::regex handler("<[^>]*\\son[a-z]+\\s*=", std::regex::icase);
    // Finds a quoted src, href or action whose value does not begin with a slash. "/style.css"
    // passes; a relative name or a full address does not.
    const std::regex elsewhere("(src|href|action)=\"(?!/)[^\"]*\"", std::regex::icase);
    for (const char* name : {"page/index.html", "page/login.html"}) {
        const std::string html(*EmbeddedFile(name));
        EXPECT_FALSE(std::regex_search(html, inlineScript)) << name;
        EXPECT_FALSE(std::regex_search(html, styleAttribute)) << name;
        EXPECT_FALSE(std::regex_search(html, styleElement)) << name;
        EXPECT_FALSE(std::regex_search(html, handler)) << name;
        EXPECT_FALSE(std::regex_search(html, elsewhere)) << name;
    }
    // The script is searched as plain text, so a banned word in one of its comments or strings
    // fails as well.
    const std::string script(*EmbeddedFile("page/app.js"));
    for (const char* banned : {"eval(", "new Function", "innerHTML", "http://", "https://"}) {
        // True for the two address prefixes only. For them the namespace is cut out first, and any
        // address still left is a failure.
        if (std::string(banned).rfind("http", 0) == 0) {
            // Only the SVG namespace may be written as an address; it is a name, never fetched.
            const std::string without =
                std::regex_replace(script, std::regex("\"http://www\\.w3\\.org/2000/svg\""), "");
            EXPECT_EQ(without.find(banned), std::string::npos) << banned;
        } else {
            EXPECT_EQ(script.find(banned), std::string::npos) << banned;
        }
    }
}

TEST(PageFiles, ThePageComesToLessThan60KiB) {
    size_t total = 0;
    for (const char* name : {"page/index.html", "page/style.css", "page/app.js"})
        total += EmbeddedFile(name)->size();
    // 60 * 1024 is 61440 bytes, for the main page with its style sheet and script. The login page
    // and its script are not counted.
    EXPECT_LT(total, 60u * 1024);
}

// Every operation of the description, asked with a body of the form it describes.
TEST(OpenApi, DescribesEveryRouteAndNothingElse) {
    // Checks in two steps: every operation described must be accepted by the router, and the
    // operations together must be exactly the list at the end.
    const Response response = OpenApiResponse();
    EXPECT_EQ(response.ContentType, "application/json");
    const nlohmann::json description = nlohmann::json::parse(response.Body);
    EXPECT_EQ(description["openapi"], "3.1.0");
    // A set, so the order of the paths in the document does not matter.
    std::set<std::string> described;
    for (const auto& [path, item] : description["paths"].items()) {
        for (const auto& [method, operation] : item.items()) {
            // A path item may hold parameters shared by its operations beside the methods; that
            // member is no operation.
            if (method == "parameters")
                continue;
            // The description writes methods in small letters, while the router is asked with
            // capitals, as in a request. The cast to unsigned char is there because toupper is
            // undefined for negative values.
            std::string upper = method;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Puts a real output number in the template's place: /api/v1/outputs/{n}/pulse is
            // asked as /api/v1/outputs/3/pulse.
            const std::string target = std::regex_replace(path, std::regex("\\{n\\}"), "3");
            // The body follows from the target alone, so GET requests are sent one too, and the
            // router has to accept them with it.
            const std::string body = target.find("pulse") != std::string::npos ? R"({"duration": "1s"})"
                                     : target == "/login"                      ? R"({"password": "x"})"
                                                                               : R"({"on": true})";
            const auto routed = Route({upper, target, "application/json", body}, RoutePolicy{});
            EXPECT_TRUE(std::holds_alternative<Action>(routed)) << upper << " " << target;
            EXPECT_TRUE(operation.contains("responses")) << upper << " " << path;
            // Stored with {n} and not with the 3, so that it can be compared with the list below.
            described.insert(upper + " " + path);
        }
    }
    // Kept by hand: an operation added to or taken from the description has to be changed here
    // too.
    const std::set<std::string> api = {
        "GET /api/v1/board",
        "PUT /api/v1/outputs/{n}",
        "POST /api/v1/outputs/{n}/pulse",
        "GET /api/v1/names",
        "GET /api/v1/events",
        "GET /api/v1/openapi.json",
        "GET /api/v1/about",
        "GET /login",
        "POST /login",
        "POST /logout",
    };
    // Equality works both ways: an operation missing from the description fails, and so does one
    // that is not in the list.
    EXPECT_EQ(described, api);
}

} // namespace
