// Errors as problem details (RFC 9457, application/problem+json): the status, its title, and a sentence that tells
// a person what was wrong and what to do instead.
#pragma once

#include "Response.h"

#include <string>
#include <utility>

namespace kio::serve::http {

extern const char* const ProblemContentType;

struct Problem {
    Problem() = default;
    Problem(int status, std::string detail, HeaderList headers = {})
        : Status(status), Detail(std::move(detail)), Headers(std::move(headers)) {}

    int Status = 500;
    // One or two sentences for a person: "There is no output 16: the outputs are numbered 0 to 15."
    std::string Detail;
    // Headers that belong to the refusal: Allow for 405, WWW-Authenticate for 401.
    HeaderList Headers;
};

// {"type": "about:blank", "title": "Not Found", "status": 404, "detail": "..."}.
std::string ProblemJson(const Problem& problem);

// The problem as it is sent, with the headers every API answer carries (ApiHeaders).
Response ProblemResponse(const Problem& problem);

} // namespace kio::serve::http
