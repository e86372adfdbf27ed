#include "Problem.h"

#include "JsonText.h"
#include "SecurityHeaders.h"

#include <nlohmann/json.hpp>

namespace kio::serve::http {

const char* const ProblemContentType = "application/problem+json";

std::string ProblemJson(const Problem& problem) {
    nlohmann::ordered_json json;
    json["type"] = "about:blank";
    json["title"] = ReasonPhrase(problem.Status);
    json["status"] = problem.Status;
    json["detail"] = problem.Detail;
    // A detail may quote what the client sent, which need not be UTF-8.
    return JsonText(json);
}

Response ProblemResponse(const Problem& problem) {
    Response response{problem.Status, ProblemContentType, ProblemJson(problem), ApiHeaders()};
    response.Headers.insert(response.Headers.end(), problem.Headers.begin(), problem.Headers.end());
    return response;
}

} // namespace kio::serve::http
