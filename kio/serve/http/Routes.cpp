/*
 * Turns a request into an Action, or the Problem to answer, in two steps: the path alone picks a
 * Resource, then the method picks its read or its write. Route drops the query and asks
 * FindResource, which knows the fixed paths and hands output paths to OutputResource. A read
 * copies the Action held ready in the Resource; a write goes through WriteAction, which applies
 * the policy and parses the body. An unknown path is therefore 404 whatever the method, and
 * nothing is kept between requests.
 */
#include "Routes.h"

#include "RequestBodies.h"

#include "board/Signals.h"

#include <optional>
#include <string_view>
#include <vector>

namespace kio::serve::http {

namespace {

const std::string_view OutputsPrefix = "/api/v1/outputs/";

// Where a path leads before its method is looked at.
struct Resource {
    // What GET (and HEAD, where taken) asks of it.
    std::optional<Action> Get;
    // Looked at only when Get is set. The event stream has it false, so HEAD there is answered
    // 405.
    bool TakesHead = true;
    // PUT or POST, when the resource takes one.
    std::string WriteMethod;
    // Has a meaning only while WriteMethod is set; Route does not call WriteAction otherwise, so
    // the default is mere filler.
    ActionKind WriteKind = ActionKind::Board;
    int Output = 0;
};

Action ActionOf(ActionKind kind, std::string asset = {}) {
    Action action;
    action.Kind = kind;
    action.Asset = std::move(asset);
    return action;
}

// An output's number as the path writes it: decimal without a sign or a leading zero.
std::optional<int> OutputNumber(std::string_view digits) {
    // Two digits at most keep the result within 0 to 99, so the sum below cannot overflow. Each
    // output has one spelling: "07" is refused, while "15" gives 1, then 1 * 10 + 5.
    if (digits.empty() || digits.size() > 2 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The path must begin with OutputsPrefix, as FindResource makes sure. "3/pulse" splits into the
// number "3" and the tail "/pulse"; a bare "3" has an empty tail.
std::optional<Resource> OutputResource(std::string_view path) {
    std::string_view rest = path.substr(OutputsPrefix.size());
    const size_t slash = rest.find('/');
    const std::string_view number = rest.substr(0, slash);
    const std::string_view tail = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    const std::optional<int> output = OutputNumber(number);
    // A lone "/" is no valid tail either, so "3/" is not found. The test for an empty output must
    // stay first, before it is dereferenced.
    if (!output || *output >= board::SignalsPerDirection || (!tail.empty() && tail != "/pulse"))
        return std::nullopt;
    // Get stays empty: a GET of a single output is 405 with Allow: PUT, since states are read
    // through the board's document.
    Resource resource;
    resource.Output = *output;
    resource.WriteMethod = tail.empty() ? "PUT" : "POST";
    resource.WriteKind = tail.empty() ? ActionKind::SwitchOutput : ActionKind::PulseOutput;
    return resource;
}

std::optional<Resource> FindResource(std::string_view path) {
    struct Fixed {
        std::string_view Path;
        ActionKind Kind;
        const char* Asset;
    };
    static const Fixed fixed[] = {
        {"/", ActionKind::PageFile, "page/index.html"},
        {"/index.html", ActionKind::PageFile, "page/index.html"},
        {"/style.css", ActionKind::PageFile, "page/style.css"},
        {"/app.js", ActionKind::PageFile, "page/app.js"},
        {"/login.js", ActionKind::PageFile, "page/login.js"},
        {"/api/v1/board", ActionKind::Board, ""},
        {"/api/v1/names", ActionKind::Names, ""},
        {"/api/v1/events", ActionKind::Events, ""},
        {"/api/v1/openapi.json", ActionKind::OpenApi, ""},
        {"/api/v1/about", ActionKind::About, ""},
    };
    // Paths must match as a whole. The asset's name comes from the table, so the text of a request
    // never becomes a file name.
    for (const Fixed& entry : fixed) {
        if (entry.Path == path)
            return Resource{ActionOf(entry.Kind, entry.Asset), entry.Kind != ActionKind::Events, "", ActionKind::Board,
                            0};
    }
    if (path == "/login")
        return Resource{ActionOf(ActionKind::PageFile, "page/login.html"), true, "POST", ActionKind::Login, 0};
    // There is no Get here, so a GET of /logout is 405 and ends no session.
    if (path == "/logout")
        return Resource{std::nullopt, true, "POST", ActionKind::Logout, 0};
    if (path.substr(0, OutputsPrefix.size()) == OutputsPrefix)
        return OutputResource(path);
    return std::nullopt;
}

Problem NotFound(std::string_view path) {
    if (path.substr(0, OutputsPrefix.size()) == OutputsPrefix)
        return {404, "There is no such output: the outputs are numbered 0 to 15, as in /api/v1/outputs/3 and "
                     "/api/v1/outputs/3/pulse."};
    return {404, "Nothing is at " + std::string(path) + ". The API is described at /api/v1/openapi.json."};
}

// Builds Allow from the same fields that Route tests, so the two cannot disagree: "GET, HEAD,
// POST" for /login, "GET" for the events. It is not empty, as each Resource has a Get or a
// WriteMethod.
Problem MethodNotAllowed(const std::string& method, const Resource& resource, std::string_view path) {
    std::vector<std::string> methods;
    if (resource.Get) {
        methods.push_back("GET");
        if (resource.TakesHead)
            methods.push_back("HEAD");
    }
    if (!resource.WriteMethod.empty())
        methods.push_back(resource.WriteMethod);
    std::string allow;
    for (const std::string& name : methods)
        allow += (allow.empty() ? "" : ", ") + name;
    return {405, std::string(path) + " does not take " + method + "; it takes " + allow + ".", {{"Allow", allow}}};
}

std::variant<Action, Problem> WriteAction(const Request& request, const Resource& resource, const RoutePolicy& policy) {
    Action action;
    action.Kind = resource.WriteKind;
    action.Output = resource.Output;
    // Logout and login are settled before the read-only check, so a read-only server still takes
    // both. Logout ignores its body.
    if (action.Kind == ActionKind::Logout)
        return action;
    if (action.Kind == ActionKind::Login) {
        // Any type but JSON, even a missing one, is read as the page's form.
        action.JsonLogin = IsJsonContentType(request.ContentType);
        std::variant<std::string, Problem> password =
            action.JsonLogin ? ParseLoginJson(request.Body) : ParseLoginForm(request.Body);
        if (Problem* problem = std::get_if<Problem>(&password))
            return *problem;
        action.Password = std::get<std::string>(std::move(password));
        return action;
    }
    // Checked before the type and the body, so a read-only server answers 403 even to a malformed
    // write.
    if (policy.ReadOnly)
        return Problem{403, "This server is read-only (--read-only): it switches no outputs."};
    if (!IsJsonContentType(request.ContentType))
        return Problem{415, "Send the body as JSON, with the header Content-Type: application/json."};
    if (action.Kind == ActionKind::SwitchOutput) {
        const std::variant<bool, Problem> on = ParseSwitchBody(request.Body);
        if (const Problem* problem = std::get_if<Problem>(&on))
            return *problem;
        action.On = std::get<bool>(on);
    } else {
        // Only PulseOutput is left here: the other kinds with a WriteMethod returned above or took
        // the first branch.
        const std::variant<int64_t, Problem> duration = ParsePulseBody(request.Body);
        if (const Problem* problem = std::get_if<Problem>(&duration))
            return *problem;
        action.PulseMilliseconds = std::get<int64_t>(duration);
    }
    return action;
}

} // namespace

bool SwitchesOutputs(ActionKind kind) {
    return kind == ActionKind::SwitchOutput || kind == ActionKind::PulseOutput;
}

std::variant<Action, Problem> Route(const Request& request, const RoutePolicy& policy) {
    const std::string_view target = request.Target;
    // Without a "?" find gives npos and substr keeps the whole target. The view points into
    // request.Target, so it must not outlive the request.
    const std::string_view path = target.substr(0, target.find('?'));
    const std::optional<Resource> resource = FindResource(path);
    if (!resource)
        return NotFound(path);
    // HEAD takes the very Action that GET does and differs only in the flag. Methods are compared
    // by case, so "get" ends in the 405 below.
    if (resource->Get && (request.Method == "GET" || (request.Method == "HEAD" && resource->TakesHead))) {
        Action action = *resource->Get;
        action.HeadOnly = request.Method == "HEAD";
        return action;
    }
    if (!resource->WriteMethod.empty() && request.Method == resource->WriteMethod)
        return WriteAction(request, *resource, policy);
    return MethodNotAllowed(request.Method, *resource, path);
}

} // namespace kio::serve::http
