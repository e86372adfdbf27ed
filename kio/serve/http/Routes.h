// method + path + body -> what the HTTP face is asked to do, or the refusal to send. Nothing here touches the board:
// the adapter carries out the action in the server's loop. A request is judged in this order: its size
// (Limits.h), whom it comes from (RequestOrigin.h), its credentials, then its route.
#pragma once

#include "Problem.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace kio::serve::http {

struct Request {
    Request(std::string method, std::string target, std::string contentType = {}, std::string body = {})
        : Method(std::move(method)), Target(std::move(target)), ContentType(std::move(contentType)),
          Body(std::move(body)) {}

    std::string Method;
    // The path with an optional query ("/api/v1/board?x=1"); the query is not looked at.
    std::string Target;
    // The Content-Type header as received, empty when there is none.
    std::string ContentType;
    std::string Body;
};

enum class ActionKind {
    // GET /api/v1/board: read the board afresh and answer its document.
    Board,
    // PUT /api/v1/outputs/{n}: the verified write of Output to On.
    SwitchOutput,
    // POST /api/v1/outputs/{n}/pulse: Output on for PulseMilliseconds, then off; answered 202 at once.
    PulseOutput,
    // GET /api/v1/names.
    Names,
    // GET /api/v1/events: the event stream (EventStream.h) from now on.
    Events,
    // GET /api/v1/openapi.json.
    OpenApi,
    // GET /api/v1/about: the board's name, its device and kio's version, for the page's heading.
    About,
    // GET /, the page's files and the login page: the embedded file Asset (PageAssets.h).
    PageFile,
    // POST /login (a form or JSON): check Password, then start a session.
    Login,
    // POST /logout: end the session.
    Logout,
};

struct Action {
    ActionKind Kind = ActionKind::Board;
    // HEAD: the same answer without its body.
    bool HeadOnly = false;
    int Output = 0;
    bool On = false;
    int64_t PulseMilliseconds = 0;
    // The embedded file's name, "page/index.html".
    std::string Asset;
    // As typed into the login form; never logged.
    std::string Password;
    // The login came as JSON ({"password": "..."}) from a script, not as the page's form: it is answered as the
    // API answers.
    bool JsonLogin = false;
};

// Whether the action can switch an output.
bool SwitchesOutputs(ActionKind kind);

struct RoutePolicy {
    // --read-only: switching and pulsing are refused with 403.
    bool ReadOnly = false;
};

// The action asked for, or the problem to answer: 404 for a path that names nothing (an output outside 0 to 15
// too), 405 with Allow for a method the path does not take, 403 for a write to a read-only server, 415 for a body
// that is not JSON where JSON is taken, 422 for a body of the wrong form.
std::variant<Action, Problem> Route(const Request& request, const RoutePolicy& policy);

} // namespace kio::serve::http
