/*
 * Turns embedded files into 200 answers, copying the bytes into the Response. The page's files get
 * their type from the extension and the page's headers, while the API description has a fixed type
 * and the API's headers.
 */
#include "PageAssets.h"

#include "EmbeddedFiles.h"
#include "SecurityHeaders.h"

#include <string>

namespace kio::serve::http {

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    // The sizes are compared first: for a shorter text the subtraction would wrap around and
    // substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

const char* ContentTypeOf(std::string_view name) {
    if (EndsWith(name, ".html"))
        return "text/html; charset=utf-8";
    if (EndsWith(name, ".css"))
        return "text/css; charset=utf-8";
    if (EndsWith(name, ".js"))
        return "text/javascript; charset=utf-8";
    if (EndsWith(name, ".json"))
        return "application/json";
    return "application/octet-stream";
}

} // namespace

std::optional<Response> PageFileResponse(std::string_view asset) {
    const std::optional<std::string_view> bytes = EmbeddedFile(asset);
    if (!bytes)
        return std::nullopt;
    return Response{200, ContentTypeOf(asset), std::string(*bytes), PageHeaders()};
}

Response OpenApiResponse() {
    const std::optional<std::string_view> bytes = EmbeddedFile("openapi.json");
    return {200, "application/json", bytes ? std::string(*bytes) : std::string(), ApiHeaders()};
}

} // namespace kio::serve::http
