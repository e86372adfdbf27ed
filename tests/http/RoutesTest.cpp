// method + path + body -> action or refusal, as a table: every route, every refusal a client can meet.
#include "kio/serve/http/Routes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kio::serve::http::Action;
using kio::serve::http::ActionKind;
using kio::serve::http::Problem;
using kio::serve::http::Request;
using kio::serve::http::Route;
using kio::serve::http::RoutePolicy;

// Feeds requests to Route, which needs no server or board and gives either an Action or a Problem.
// One table pairs requests with the full action expected, the other with the status, a piece of
// the detail and the Allow header. The login tests check the decoded password separately, because
// the table of actions compares only the kind for a login. RoutePolicy carries the read-only
// switch, the one input that does not come from the request.
const char* const Json = "application/json";

struct Taken {
    // The defaults are part of the check: a row that leaves out the output, the state, the pulse
    // or the asset still demands 0, false, 0 or an empty name.
    Taken(Request asked, ActionKind kind, int output = 0, bool on = false, int64_t pulse = 0, std::string asset = {})
        : Asked(std::move(asked)), Kind(kind), Output(output), On(on), PulseMilliseconds(pulse),
          Asset(std::move(asset)) {}

    Request Asked;
    ActionKind Kind;
    int Output = 0;
    bool On = false;
    // Durations are compared after conversion: "1m30s" is 60000 + 30000 = 90000.
    int64_t PulseMilliseconds = 0;
    std::string Asset;
};

TEST(Routes, EachPathAndMethodLeadsToItsAction) {
    // Anything from the question mark on is left out of the match, so "/login?failed" still gives
    // the login page. The content type is matched without regard to case and without its
    // parameters. Outputs 0 and 15 are the two ends of the accepted range.
    const Taken cases[] = {
        {{"GET", "/api/v1/board"}, ActionKind::Board},
        {{"GET", "/api/v1/board?fresh=1"}, ActionKind::Board},
        {{"HEAD", "/api/v1/board"}, ActionKind::Board},
        {{"GET", "/api/v1/names"}, ActionKind::Names},
        {{"GET", "/api/v1/events"}, ActionKind::Events},
        {{"GET", "/api/v1/openapi.json"}, ActionKind::OpenApi},
        {{"GET", "/api/v1/about"}, ActionKind::About},
        {{"PUT", "/api/v1/outputs/0", Json, R"({"on": true})"}, ActionKind::SwitchOutput, 0, true},
        {{"PUT", "/api/v1/outputs/15", "Application/JSON; charset=utf-8", R"({"on":false})"},
         ActionKind::SwitchOutput,
         15,
         false},
        {{"POST", "/api/v1/outputs/3/pulse", Json, R"({"duration": "500ms"})"}, ActionKind::PulseOutput, 3, false, 500},
        {{"POST", "/api/v1/outputs/7/pulse", Json, R"({"duration": "1m30s"})"},
         ActionKind::PulseOutput,
         7,
         false,
         90000},
        {{"GET", "/"}, ActionKind::PageFile, 0, false, 0, "page/index.html"},
        {{"GET", "/style.css"}, ActionKind::PageFile, 0, false, 0, "page/style.css"},
        {{"GET", "/app.js"}, ActionKind::PageFile, 0, false, 0, "page/app.js"},
        {{"GET", "/login?failed"}, ActionKind::PageFile, 0, false, 0, "page/login.html"},
        {{"POST", "/login", "application/x-www-form-urlencoded", "password=a+b%21"}, ActionKind::Login},
        {{"POST", "/login", Json, R"({"password": "a b!"})"}, ActionKind::Login},
        {{"POST", "/logout"}, ActionKind::Logout},
    };
    for (const Taken& taken : cases) {
        // The default policy must allow writes, or the PUT and pulse rows would be refused.
        const auto routed = Route(taken.Asked, RoutePolicy{});
        const std::string what = taken.Asked.Method + " " + taken.Asked.Target;
        // The message reads the Problem, which is there only when the assertion fails; on success
        // the streamed part is not evaluated.
        ASSERT_TRUE(std::holds_alternative<Action>(routed)) << what << ": " << std::get<Problem>(routed).Detail;
        const Action& action = std::get<Action>(routed);
        EXPECT_EQ(action.Kind, taken.Kind) << what;
        EXPECT_EQ(action.Output, taken.Output) << what;
        EXPECT_EQ(action.On, taken.On) << what;
        EXPECT_EQ(action.PulseMilliseconds, taken.PulseMilliseconds) << what;
        EXPECT_EQ(action.Asset, taken.Asset) << what;
        // HEAD gives the same kind as GET, and this flag is all that tells them apart.
        EXPECT_EQ(action.HeadOnly, taken.Asked.Method == "HEAD") << what;
    }
}

TEST(Routes, TheLoginFormGivesThePasswordAsTyped) {
    // In form encoding "+" is a space, %21 is "!" and %C3%A9 are the two UTF-8 bytes of an
    // accented e. The unknown field before the password is passed over, while a JSON login with an
    // extra member is refused.
    const auto routed =
        Route({"POST", "/login", "application/x-www-form-urlencoded", "user=x&password=a+b%21%C3%A9"}, RoutePolicy{});
    ASSERT_TRUE(std::holds_alternative<Action>(routed));
    EXPECT_EQ(std::get<Action>(routed).Password, "a b!\xC3\xA9");
    EXPECT_FALSE(std::get<Action>(routed).JsonLogin);
}

TEST(Routes, AScriptsLoginInJsonGivesThePasswordAndIsAnsweredAsTheApiIs) {
    const auto routed = Route({"POST", "/login", Json, R"({"password": "a \"b\" \u00e9"})"}, RoutePolicy{});
    ASSERT_TRUE(std::holds_alternative<Action>(routed));
    EXPECT_EQ(std::get<Action>(routed).Password, "a \"b\" \xC3\xA9");
    EXPECT_TRUE(std::get<Action>(routed).JsonLogin);
}

struct Refused {
    // The order of the parameters is the order of the columns below; rows without an Allow value
    // expect no such header, and rows without the last flag run on a server that takes writes.
    Refused(Request asked, int status, std::string says, std::string allow = {}, bool readOnly = false)
        : Asked(std::move(asked)), Status(status), Says(std::move(says)), Allow(std::move(allow)), ReadOnly(readOnly) {}

    Request Asked;
    int Status;
    // A word the sentence must hold, so that a person learns what to do.
    std::string Says;
    // Compared as a whole, so the order and the spacing of the methods matter.
    std::string Allow;
    bool ReadOnly = false;
};

TEST(Routes, WhatNamesNothingOrIsOfTheWrongFormIsRefusedWithItsStatusAndASentence) {
    // The rows also fix which check wins. An unknown output is 404 even with a good body, and on a
    // read-only server a write with a garbage body is 403, not 422. Output numbers have one
    // spelling: "03" and "-1" are refused like 16. A body must be an object with exactly the one
    // expected member, of the right type and case, so 1 or "true" will not do for true. HEAD is
    // allowed on the board but not on the event stream.
    const Refused cases[] = {
        {{"GET", "/api/v1/nothing"}, 404, "openapi.json"},
        {{"GET", "/api/v2/board"}, 404, "openapi.json"},
        {{"GET", "/api/v1/board/"}, 404, "openapi.json"},
        {{"PUT", "/api/v1/outputs/16", Json, R"({"on": true})"}, 404, "0 to 15"},
        {{"PUT", "/api/v1/outputs/-1", Json, R"({"on": true})"}, 404, "0 to 15"},
        {{"PUT", "/api/v1/outputs/03", Json, R"({"on": true})"}, 404, "0 to 15"},
        {{"PUT", "/api/v1/outputs/", Json, R"({"on": true})"}, 404, "0 to 15"},
        {{"PUT", "/api/v1/outputs/x", Json, R"({"on": true})"}, 404, "0 to 15"},
        {{"POST", "/api/v1/outputs/16/pulse", Json, R"({"duration": "1s"})"}, 404, "0 to 15"},
        {{"POST", "/api/v1/outputs/3/blink", Json, R"({"duration": "1s"})"}, 404, "0 to 15"},
        {{"POST", "/api/v1/board"}, 405, "GET", "GET, HEAD"},
        {{"DELETE", "/api/v1/outputs/3"}, 405, "PUT", "PUT"},
        {{"GET", "/api/v1/outputs/3"}, 405, "PUT", "PUT"},
        {{"PUT", "/api/v1/outputs/3/pulse", Json, R"({"duration": "1s"})"}, 405, "POST", "POST"},
        {{"HEAD", "/api/v1/events"}, 405, "GET", "GET"},
        {{"OPTIONS", "/api/v1/outputs/3"}, 405, "PUT", "PUT"},
        {{"PUT", "/login"}, 405, "POST", "GET, HEAD, POST"},
        {{"PUT", "/api/v1/outputs/3", "text/plain", R"({"on": true})"}, 415, "Content-Type: application/json"},
        {{"PUT", "/api/v1/outputs/3", "", R"({"on": true})"}, 415, "Content-Type: application/json"},
        {{"PUT", "/api/v1/outputs/3", "application/jsonx", R"({"on": true})"}, 415, "application/json"},
        {{"PUT", "/api/v1/outputs/3", Json, ""}, 422, "{\"on\": true}"},
        {{"PUT", "/api/v1/outputs/3", Json, "{"}, 422, "{\"on\": true}"},
        {{"PUT", "/api/v1/outputs/3", Json, "true"}, 422, "{\"on\": true}"},
        {{"PUT", "/api/v1/outputs/3", Json, R"({"on": 1})"}, 422, "{\"on\": true}"},
        {{"PUT", "/api/v1/outputs/3", Json, R"({"on": "true"})"}, 422, "{\"on\": true}"},
        {{"PUT", "/api/v1/outputs/3", Json, R"({"On": true})"}, 422, "{\"on\": true}"},
        {{"PUT", "/api/v1/outputs/3", Json, R"({"on": true, "off": false})"}, 422, "{\"on\": true}"},
        {{"PUT", "/api/v1/outputs/3", Json, R"([{"on": true}])"}, 422, "{\"on\": true}"},
        {{"POST", "/api/v1/outputs/3/pulse", Json, R"({"duration": 500})"}, 422, "500ms"},
        {{"POST", "/api/v1/outputs/3/pulse", Json, R"({"duration": "0ms"})"}, 422, "1ms to 24h"},
        {{"POST", "/api/v1/outputs/3/pulse", Json, R"({"duration": "25h"})"}, 422, "1ms to 24h"},
        {{"POST", "/api/v1/outputs/3/pulse", Json, R"({"duration": "soon"})"}, 422, "1ms to 24h"},
        {{"POST", "/api/v1/outputs/3/pulse", Json, R"({})"}, 422, "500ms"},
        {{"POST", "/login", "application/x-www-form-urlencoded", "user=x"}, 422, "password"},
        {{"POST", "/login", "application/x-www-form-urlencoded", "password=%G1"}, 422, "password"},
        {{"POST", "/login", Json, R"({"password": 1})"}, 422, "{\"password\""},
        {{"POST", "/login", Json, R"({"password": "x", "user": "y"})"}, 422, "{\"password\""},
        {{"POST", "/login", Json, "password=x"}, 422, "{\"password\""},
        {{"GET", "/logout"}, 405, "POST", "POST"},
        {{"PUT", "/api/v1/outputs/3", Json, R"({"on": true})"}, 403, "read-only", "", true},
        {{"POST", "/api/v1/outputs/3/pulse", Json, R"({"duration": "1s"})"}, 403, "read-only", "", true},
        // A read-only server refuses writes before it reads their bodies.
        {{"PUT", "/api/v1/outputs/3", Json, "garbage"}, 403, "read-only", "", true},
    };
    for (const Refused& refused : cases) {
        const auto routed = Route(refused.Asked, RoutePolicy{refused.ReadOnly});
        // The body is part of the label because many rows share method and path and differ only
        // there.
        const std::string what = refused.Asked.Method + " " + refused.Asked.Target + " " + refused.Asked.Body;
        ASSERT_TRUE(std::holds_alternative<Problem>(routed)) << what;
        const Problem& problem = std::get<Problem>(routed);
        EXPECT_EQ(problem.Status, refused.Status) << what;
        EXPECT_NE(problem.Detail.find(refused.Says), std::string::npos) << what << ": " << problem.Detail;
        // Stays empty when the header is absent, so a row without an Allow value also fails if one
        // is sent.
        std::string allow;
        for (const auto& [name, value] : problem.Headers) {
            if (name == "Allow")
                allow = value;
        }
        EXPECT_EQ(allow, refused.Allow) << what;
    }
}

TEST(Routes, AReadOnlyServerStillAnswersReadsAndTheLoginForm) {
    // The login is a POST but changes no output, so read-only mode must not stop it; otherwise
    // nobody could log in to a read-only server.
    for (const Request& asked : {Request{"GET", "/api/v1/board"}, Request{"GET", "/api/v1/events"},
                                 Request{"POST", "/login", "application/x-www-form-urlencoded", "password=x"}})
        EXPECT_TRUE(std::holds_alternative<Action>(Route(asked, RoutePolicy{true}))) << asked.Target;
}

} // namespace
