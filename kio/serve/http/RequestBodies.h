// What a client sends in a request's body, read with a kept JSON library; a body of any other form is refused with
// a sentence that shows the form expected.
#pragma once

#include "Problem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace kio::serve::http {

// The shortest and longest pulse, as kio pulse takes them.
constexpr int64_t ShortestPulseMilliseconds = 1;
constexpr int64_t LongestPulseMilliseconds = 24LL * 60 * 60 * 1000;

// Whether the Content-Type names JSON ("application/json", any case, parameters such as charset allowed). Other
// types are refused (415) before the body is read: a form or text/plain body is what another site's page can send
// without asking the browser first.
bool IsJsonContentType(std::string_view contentType);

// {"on": true} or {"on": false}, nothing else in the object: the state asked; 422 otherwise.
std::variant<bool, Problem> ParseSwitchBody(const std::string& body);

// {"duration": "500ms"} (kio's durations, 1ms to 24h): the pulse's length in milliseconds; 422 otherwise.
std::variant<int64_t, Problem> ParsePulseBody(const std::string& body);

// The login form as a browser sends it (application/x-www-form-urlencoded: "password=..."): the password as
// typed; 422 when the form has no password field.
std::variant<std::string, Problem> ParseLoginForm(const std::string& body);

// A script's login, {"password": "..."}: the password; 422 otherwise.
std::variant<std::string, Problem> ParseLoginJson(const std::string& body);

} // namespace kio::serve::http
