// Who may use the HTTP face once it has a password: a person through the page's login (a session cookie), a script
// with a token (Authorization: Bearer). Only the login page, its script, the style and the API's description are
// open to all; the API answers others 401 and the page sends them to /login. Logins are checked in constant time, and
// five that fail from one address within a minute lock it out for a minute (LoginThrottle.h).
#pragma once

#include "LoginThrottle.h"
#include "PasswordFile.h"
#include "Response.h"
#include "Sessions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kio::serve::http {

extern const char* const SessionCookieName;

// The credential headers of a request, as received; nothing when it has none.
struct PresentedCredentials {
    std::optional<std::string> Cookie;
    std::optional<std::string> Authorization;
};

// The session cookie's value in a Cookie header ("a=1; kio_session=..."); nothing when it is not there.
std::optional<std::string> SessionCookieOf(const std::string& cookieHeader);
// The token of "Bearer <token>" (the scheme in any case); nothing for any other scheme.
std::optional<std::string> BearerTokenOf(const std::string& authorization);
// Set-Cookie for a new session: HttpOnly, SameSite=Strict, Path=/, 12 hours, Secure over HTTPS.
std::string SessionCookieHeader(const std::string& value, bool secure);

// What a login or a logout answers, and the line for the log (empty for none; never a password or a cookie).
struct LoginOutcome {
    Response Answer;
    std::string LogLine;
    // The line tells of a failure or a lock-out: logged as an error, also with --quiet.
    bool Alarm = false;
};

class Authentication {
public:
    Authentication(Credentials credentials, RandomSource random);

    // Nothing when the request may go on: it goes to an open path, or holds a live session's cookie or a stored
    // token. Otherwise 401 (problem, WWW-Authenticate: Bearer) for the API and for writes, a redirect to /login
    // for the page.
    std::optional<Response> Check(const std::string& method, const std::string& target,
                                  const PresentedCredentials& presented, uint64_t now);

    // POST /login from `peer` ("http 192.0.2.7"). A form is answered with redirects (to / with the cookie, or back
    // to /login?failed), JSON with 204 and the cookie or a 401 problem; a locked-out address with 429 and
    // Retry-After.
    LoginOutcome LogIn(const std::string& password, bool json, const std::string& peer, bool secure, uint64_t now);
    // POST /logout: the session ends and its cookie is cleared; a redirect to /login.
    LoginOutcome LogOut(const PresentedCredentials& presented, const std::string& peer, bool secure);

private:
    const Credentials FCredentials;
    Sessions FSessions;
    LoginThrottle FThrottle;
};

} // namespace kio::serve::http
