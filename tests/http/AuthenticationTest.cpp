// Who may pass once the face has a password, as a table of requests and their credentials, and the login's answers:
// the cookie's flags, the redirects the login page relies on, the lock-out and what the log says (never a secret).
#include "kio/serve/http/Authentication.h"

#include "kio/secrets/PasswordHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kio::serve::http::Authentication;
using kio::serve::http::Credentials;
using kio::serve::http::LoginOutcome;
using kio::serve::http::PresentedCredentials;
using kio::serve::http::Response;

const std::string Password = "correct horse";
const std::string Token = "kio_0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
// The log lines begin with this text, and the lock-out is kept for it: another peer is not
// affected.
const std::string Peer = "http 192.0.2.7";

// Holds both ways in, a password for LogIn and a token named ci for the Authorization header, so
// one gate can be asked for either.
Credentials TestCredentials() {
    Credentials credentials;
    // Few iterations: the count is the stored form's, and the file's reader asks for more.
    credentials.PasswordHash = kio::secrets::PasswordHashText(Password, "salt", 2);
    return kio::serve::http::WithToken(credentials, "ci", Token);
}

// Gives as many bytes as asked for, each 0xAB, so the session value is known beforehand. Every
// login of one gate therefore gets the same value.
kio::serve::http::RandomSource FixedRandom() {
    return [](size_t count) { return std::optional<std::string>(std::string(count, '\xAB')); };
}

// Names are compared exactly, letter case included, and the first match counts. A missing header
// gives an empty string, which the tests use to check that none was set.
std::string Header(const Response& response, const std::string& name) {
    for (const auto& [key, value] : response.Headers)
        if (key == name)
            return value;
    return "";
}

// The session value the fixed random source gives: 32 bytes of 0xAB in hexadecimal.
std::string Hex32xAB() {
    // Two digits for each of 32 bytes, so 64 characters.
    std::string hex;
    for (int i = 0; i < 32; ++i)
        hex += "ab";
    return hex;
}

// Keeps what stands before the first semicolon, the name and value a browser sends back, without
// Path, Max-Age and the flags. With no cookie set the result is empty.
std::string SessionOf(const Response& response) {
    const std::string cookie = Header(response, "Set-Cookie");
    return cookie.substr(0, cookie.find(';'));
}

// GoogleTest builds a new fixture for each test, so sessions and counted failures do not carry
// over from one test to the next.
struct Fixture : testing::Test {
    Authentication Gate{TestCredentials(), FixedRandom()};
};

TEST_F(Fixture, WithoutCredentialsOnlyTheLoginPageIsOpenTheApiAnswers401AndThePageRedirects) {
    struct Case {
        std::string Method;
        std::string Target;
        // 0: may go on.
        int Status;
    };
    // The method counts as well as the path: GET of /style.css is open, while POST to it gets 401.
    // A page asked for with GET or HEAD is redirected; a refused API path gets 401 whatever the
    // method.
    const Case cases[] = {
        {"GET", "/login", 0},
        {"GET", "/login?failed", 0},
        {"POST", "/login", 0},
        {"GET", "/login.js", 0},
        {"GET", "/style.css", 0},
        {"POST", "/logout", 0},
        {"GET", "/", 303},
        {"GET", "/index.html", 303},
        {"HEAD", "/app.js", 303},
        {"GET", "/api/v1/board", 401},
        {"GET", "/api/v1/openapi.json", 0},
        {"PUT", "/api/v1/outputs/3", 401},
        {"POST", "/style.css", 401},
        {"GET", "/api/v1/events", 401},
    };
    for (const Case& c : cases) {
        // Check answers only when it refuses; an empty result means that the request may go on.
        // The last argument is the time in milliseconds.
        const std::optional<Response> refused = Gate.Check(c.Method, c.Target, {}, 0);
        const std::string what = c.Method + " " + c.Target;
        if (c.Status == 0) {
            EXPECT_FALSE(refused) << what;
            continue;
        }
        // Stops before the empty result would be dereferenced below.
        ASSERT_TRUE(refused) << what;
        EXPECT_EQ(refused->Status, c.Status) << what;
        if (c.Status == 303)
            EXPECT_EQ(Header(*refused, "Location"), "/login") << what;
        else
            EXPECT_EQ(Header(*refused, "WWW-Authenticate"), "Bearer") << what;
    }
}

TEST_F(Fixture, AStoredTokenOrALiveSessionPassesAnythingElseDoesNot) {
    // After the password come whether a script is asking (204 or 401 rather than a redirect), the
    // peer, whether the connection is HTTPS, and the time in milliseconds.
    const std::string session = SessionOf(Gate.LogIn(Password, true, Peer, false, 0).Answer);
    // Were this login refused, the session would be empty and the cookie cases below would test
    // nothing.
    ASSERT_EQ(session.rfind("kio_session=", 0), 0u);
    struct Case {
        PresentedCredentials Presented;
        bool Passes;
    };
    // The scheme's letter case and extra spaces do not matter, and the cookie is found before or
    // after others. The token cut by one character, a made-up session of the right length and a
    // longer cookie name ending in kio_session are refused. substr(12) drops the 12 characters of
    // "kio_session=".
    const Case cases[] = {
        {{std::nullopt, "Bearer " + Token}, true},
        {{std::nullopt, "bearer  " + Token + " "}, true},
        {{"theme=dark; " + session, std::nullopt}, true},
        {{session + "; theme=dark", std::nullopt}, true},
        {{std::nullopt, "Bearer " + Token.substr(1)}, false},
        {{std::nullopt, "Basic " + Token}, false},
        {{std::nullopt, "Bearer"}, false},
        // A wrong token is not made good by a cookie beside it.
        {{session, "Bearer kio_wrong"}, false},
        {{"kio_session=" + std::string(64, 'a'), std::nullopt}, false},
        {{"other_kio_session=" + session.substr(12), std::nullopt}, false},
        {{"", std::nullopt}, false},
    };
    for (const Case& c : cases) {
        // One millisecond after the login, so no case fails because of the session's age.
        const std::optional<Response> refused = Gate.Check("PUT", "/api/v1/outputs/3", c.Presented, 1);
        EXPECT_EQ(!refused, c.Passes) << c.Presented.Cookie.value_or("-") << " / "
                                      << c.Presented.Authorization.value_or("-");
    }
    // 12 hours later the session is over; the token is not.
    EXPECT_TRUE(Gate.Check("GET", "/api/v1/board", {session, std::nullopt}, kio::serve::http::SessionMilliseconds));
    // Both checks ask at exactly SessionMilliseconds, with the login at 0: the session is already
    // over at that very moment, while the token has no such end.
    EXPECT_FALSE(
        Gate.Check("GET", "/api/v1/board", {std::nullopt, "Bearer " + Token}, kio::serve::http::SessionMilliseconds));
}

TEST_F(Fixture, TheFormsLoginSetsTheCookieAndGoesToThePageAFailureGoesBackToTheForm) {
    const LoginOutcome ok = Gate.LogIn(Password, false, Peer, false, 0);
    EXPECT_EQ(ok.Answer.Status, 303);
    EXPECT_EQ(Header(ok.Answer, "Location"), "/");
    // Compared whole, so a flag added or lost shows up. Max-Age is in seconds: 12 hours times 3600
    // is 43200. Secure is missing because this login did not come over HTTPS.
    EXPECT_EQ(Header(ok.Answer, "Set-Cookie"),
              "kio_session=" + Hex32xAB() + "; Path=/; Max-Age=43200; HttpOnly; SameSite=Strict");
    EXPECT_EQ(ok.LogLine, "http 192.0.2.7 logged in");
    EXPECT_FALSE(ok.Alarm);

    // A first failure stays below the five that lock an address out, so the answer is still the
    // plain redirect.
    const LoginOutcome failed = Gate.LogIn("wrong", false, Peer, false, 0);
    EXPECT_EQ(failed.Answer.Status, 303);
    EXPECT_EQ(Header(failed.Answer, "Location"), "/login?failed");
    EXPECT_EQ(Header(failed.Answer, "Set-Cookie"), "");
    EXPECT_EQ(failed.LogLine, "http 192.0.2.7 failed to log in: wrong password");
    EXPECT_TRUE(failed.Alarm);
}

TEST_F(Fixture, OverHttpsTheCookieIsSecureAndAScriptsLoginIsAnsweredAsTheApiIs) {
    const LoginOutcome ok = Gate.LogIn(Password, true, Peer, true, 0);
    EXPECT_EQ(ok.Answer.Status, 204);
    // Here Secure follows the other flags, as the login's HTTPS argument is true.
    EXPECT_NE(Header(ok.Answer, "Set-Cookie").find("; HttpOnly; SameSite=Strict; Secure"), std::string::npos);
    const LoginOutcome failed = Gate.LogIn("wrong", true, Peer, true, 0);
    EXPECT_EQ(failed.Answer.Status, 401);
    EXPECT_EQ(failed.Answer.ContentType, "application/problem+json");
}

TEST_F(Fixture, FiveFailuresLockTheAddressOutEvenForTheRightPasswordAndSayItInTheLog) {
    // Failures one to four, at 1000 to 4000 ms, are still answered as wrong passwords.
    for (int n = 1; n < 5; ++n)
        EXPECT_EQ(Gate.LogIn("wrong", true, Peer, false, n * 1000).Answer.Status, 401) << n;
    // The fifth failure is itself answered with 429. The lock runs 60 seconds from here, so from
    // 5000 to 65000 ms.
    const LoginOutcome locked = Gate.LogIn("wrong", true, Peer, false, 5000);
    EXPECT_EQ(locked.Answer.Status, 429);
    EXPECT_EQ(Header(locked.Answer, "Retry-After"), "60");
    EXPECT_NE(locked.LogLine.find("http 192.0.2.7 failed to log in: wrong password; locked out for 60s"),
              std::string::npos);
    EXPECT_TRUE(locked.Alarm);

    // The right password does not help while the lock holds. Retry-After counts down: 65000 less
    // 35000 ms leaves 30 seconds.
    const LoginOutcome stillLocked = Gate.LogIn(Password, true, Peer, false, 35000);
    EXPECT_EQ(stillLocked.Answer.Status, 429);
    EXPECT_EQ(Header(stillLocked.Answer, "Retry-After"), "30");
    EXPECT_EQ(Header(stillLocked.Answer, "Set-Cookie"), "");
    // The same moment from another address logs in, so the lock belongs to the peer and not to the
    // whole gate.
    EXPECT_EQ(Gate.LogIn(Password, true, "http 192.0.2.8", false, 35000).Answer.Status, 204);
    // At exactly 65000 ms the 60 seconds are up and the login is taken again.
    EXPECT_EQ(Gate.LogIn(Password, true, Peer, false, 65000).Answer.Status, 204);
}

TEST_F(Fixture, LogoutEndsTheSessionAndClearsTheCookie) {
    const std::string session = SessionOf(Gate.LogIn(Password, false, Peer, false, 0).Answer);
    const LoginOutcome out = Gate.LogOut({session, std::nullopt}, Peer, false);
    EXPECT_EQ(out.Answer.Status, 303);
    EXPECT_EQ(Header(out.Answer, "Location"), "/login");
    EXPECT_NE(Header(out.Answer, "Set-Cookie").find("kio_session=; Path=/; Max-Age=0"), std::string::npos);
    EXPECT_EQ(out.LogLine, "http 192.0.2.7 logged out");
    // Asked well within the 12 hours, so it is the logout that ended the session and not its age.
    // Clearing the browser's cookie alone would leave the old value usable.
    EXPECT_TRUE(Gate.Check("GET", "/api/v1/board", {session, std::nullopt}, 1));
}

TEST(Authentication, AFileWithTokensOnlyTakesNoPassword) {
    // WithToken starts from empty credentials here, so no password hash is stored. LogIn then has
    // nothing to match and answers 401, while the token passes.
    Authentication gate(kio::serve::http::WithToken({}, "ci", Token), FixedRandom());
    EXPECT_EQ(gate.LogIn("", true, Peer, false, 0).Answer.Status, 401);
    EXPECT_FALSE(gate.Check("GET", "/api/v1/board", {std::nullopt, "Bearer " + Token}, 0));
}

} // namespace
