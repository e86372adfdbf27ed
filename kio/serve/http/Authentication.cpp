/*
 * Decides whether a request may pass, and handles logging in and out. Check lets open paths
 * through, then looks at a bearer token, then at the session cookie, and answers anything else
 * with a redirect or a 401. LogIn starts the sessions that Check later accepts and LogOut ends
 * them, both through FSessions, while FThrottle counts failures by peer. Times come in as `now`,
 * so Check and LogIn have to be given the same clock.
 */
#include "Authentication.h"

#include "Problem.h"
#include "SecurityHeaders.h"

#include "kio/secrets/PasswordHash.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kio::serve::http {

const char* const SessionCookieName = "kio_session";

namespace {

// In lower case, because the header's letters are lowered before they are compared. The space
// belongs to it, so "Bearerabc" does not match.
const std::string_view BearerScheme = "bearer ";

// The result is a view into the caller's text and is valid only as long as that text; the
// functions below copy it into a string before they return.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool IsOpenToAll(const std::string& method, std::string_view path) {
    if (path == "/login" || path == "/logout")
        return true;
    // The API's description holds nothing about the board; tools may read it before they have a token.
    return (method == "GET" || method == "HEAD") &&
           (path == "/login.js" || path == "/style.css" || path == "/api/v1/openapi.json");
}

Response Redirect(const std::string& location, HeaderList headers = PageHeaders()) {
    headers.emplace_back("Location", location);
    headers.emplace_back("Cache-Control", "no-store");
    // 303 makes the browser fetch the new location with GET, so reloading the page after a login
    // does not send the password again.
    return Response{303, "text/plain; charset=utf-8", "", std::move(headers)};
}

Problem NotLoggedIn(const std::string& detail) {
    return Problem{401, detail, {{"WWW-Authenticate", "Bearer"}}};
}

std::string ClearedCookieHeader(bool secure) {
    // Name and Path have to equal those of SessionCookieHeader, or the browser would keep the old
    // cookie beside this one. Max-Age=0 drops it at once.
    return std::string(SessionCookieName) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict" +
           (secure ? "; Secure" : "");
}

uint64_t Seconds(uint64_t milliseconds) {
    // Rounds up, so that 1 ms left gives 1 and 1001 ms gives 2. Rounding down would tell a client
    // to retry after 0 seconds while it is still locked out.
    return (milliseconds + 999) / 1000;
}

} // namespace

std::optional<std::string> SessionCookieOf(const std::string& cookieHeader) {
    std::string_view rest = cookieHeader;
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view pair = Trimmed(rest.substr(0, end));
        // The rest moves on before the pair is looked at, so a pair without "=" or with another
        // name is simply passed over. From "a=1; kio_session=abc" the second round returns "abc".
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const size_t equals = pair.find('=');
        // Split at the first "=", so a value that contains "=" stays whole. An empty value is
        // returned as an empty string and not as nothing.
        if (equals != std::string_view::npos && pair.substr(0, equals) == SessionCookieName)
            return std::string(pair.substr(equals + 1));
    }
    return std::nullopt;
}

std::optional<std::string> BearerTokenOf(const std::string& authorization) {
    const std::string_view text = Trimmed(authorization);
    // Trimming has already cut "Bearer " down to six characters, so a header without a token ends
    // here. The check also keeps the loop below inside the text.
    if (text.size() <= BearerScheme.size())
        return std::nullopt;
    for (size_t i = 0; i < BearerScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != BearerScheme[i])
            return std::nullopt;
    const std::string_view token = Trimmed(text.substr(BearerScheme.size()));
    if (token.empty())
        return std::nullopt;
    return std::string(token);
}

std::string SessionCookieHeader(const std::string& value, bool secure) {
    // The constant is in milliseconds and Max-Age in seconds. Secure is added only on request,
    // since a browser does not send such a cookie back over plain HTTP.
    return std::string(SessionCookieName) + "=" + value +
           "; Path=/; Max-Age=" + std::to_string(SessionMilliseconds / 1000) + "; HttpOnly; SameSite=Strict" +
           (secure ? "; Secure" : "");
}

Authentication::Authentication(Credentials credentials, RandomSource random)
    : FCredentials(std::move(credentials)), FSessions(std::move(random)) {}

std::optional<Response> Authentication::Check(const std::string& method, const std::string& target,
                                              const PresentedCredentials& presented, uint64_t now) {
    // Without a "?" find gives npos and the whole target is the path. Cutting the query off lets
    // "/login?failed" count as "/login".
    const std::string_view path = std::string_view(target).substr(0, target.find('?'));
    if (IsOpenToAll(method, path))
        return std::nullopt;
    // An Authorization header settles the matter alone: with a wrong token or another scheme the
    // answer is 401, even if a valid session cookie came along.
    if (presented.Authorization) {
        const std::optional<std::string> token = BearerTokenOf(*presented.Authorization);
        if (token && TokenNamed(FCredentials, *token))
            return std::nullopt;
        return ProblemResponse(NotLoggedIn("That token is not one this server was given: send Authorization: Bearer "
                                           "with a token made by kio serve --new-token."));
    }
    if (presented.Cookie) {
        const std::optional<std::string> session = SessionCookieOf(*presented.Cookie);
        if (session && FSessions.Valid(*session, now))
            return std::nullopt;
    }
    // A person opening a page is sent to the login form, while scripts calling the API and
    // requests that change something get a 401 they can recognise. A path shorter than five
    // characters is fine for substr, which takes what is there.
    if ((method == "GET" || method == "HEAD") && path.substr(0, 5) != "/api/")
        return Redirect("/login");
    return ProblemResponse(NotLoggedIn("This server asks for a password: log in at /login, or send "
                                       "Authorization: Bearer with a token made by kio serve --new-token."));
}

LoginOutcome Authentication::LogIn(const std::string& password, bool json, const std::string& peer, bool secure,
                                   uint64_t now) {
    // Asked before the password is looked at, so even the right one is refused during a lockout.
    // Such an attempt is not counted as a failure, and its log line is empty.
    if (const uint64_t locked = FThrottle.LockedFor(peer, now))
        return {ProblemResponse(Problem{429,
                                        "Too many failed logins from this address: try again in " +
                                            std::to_string(Seconds(locked)) + " seconds.",
                                        {{"Retry-After", std::to_string(Seconds(locked))}}}),
                "", false};
    // An empty stored hash (a file with tokens only) matches no password; the hash is computed all the same.
    if (!FCredentials.PasswordHash.empty() && secrets::PasswordMatches(password, FCredentials.PasswordHash)) {
        // The session comes before Succeeded, so a login that ends in the 500 below is reported to
        // the throttle neither as a success nor as a failure.
        const std::optional<std::string> session = FSessions.Start(now);
        if (!session)
            return {ProblemResponse(Problem{500, "The system gave no random bytes for a session; try again."}),
                    peer + " could not log in: the system gave no random bytes for a session", true};
        FThrottle.Succeeded(peer);
        HeaderList headers = json ? ApiHeaders() : PageHeaders();
        headers.emplace_back("Set-Cookie", SessionCookieHeader(*session, secure));
        if (json)
            return {Response{204, "application/json", "", std::move(headers)}, peer + " logged in", false};
        return {Redirect("/", std::move(headers)), peer + " logged in", false};
    }
    // Failed counts this attempt and returns true when it brings the lockout, so that very attempt
    // is answered with 429 and not with "wrong password".
    if (FThrottle.Failed(peer, now))
        return {ProblemResponse(Problem{429,
                                        "Too many failed logins from this address: try again in " +
                                            std::to_string(Seconds(LockOutMilliseconds)) + " seconds.",
                                        {{"Retry-After", std::to_string(Seconds(LockOutMilliseconds))}}}),
                peer + " failed to log in: wrong password; locked out for " +
                    std::to_string(Seconds(LockOutMilliseconds)) + "s after " + std::to_string(FailuresToLockOut) +
                    " failed logins within a minute",
                true};
    const std::string line = peer + " failed to log in: wrong password";
    if (json)
        return {ProblemResponse(NotLoggedIn("That password is not the one this server was given.")), line, true};
    return {Redirect("/login?failed"), line, true};
}

LoginOutcome Authentication::LogOut(const PresentedCredentials& presented, const std::string& peer, bool secure) {
    std::string line;
    if (presented.Cookie) {
        if (const std::optional<std::string> session = SessionCookieOf(*presented.Cookie)) {
            FSessions.End(*session);
            line = peer + " logged out";
        }
    }
    // The cookie is cleared and the answer is the same whether or not a session came along; only
    // the log line differs, staying empty without a session cookie.
    HeaderList headers = PageHeaders();
    headers.emplace_back("Set-Cookie", ClearedCookieHeader(secure));
    return {Redirect("/login", std::move(headers)), line, false};
}

} // namespace kio::serve::http
