// The page's files as they are answered: the embedded bytes with their type and the page's security headers.
#pragma once

#include "Response.h"

#include <optional>
#include <string_view>

namespace kio::serve::http {

// The embedded file (EmbeddedFiles.h) of that name as a 200 answer, Content-Type from its extension; nothing for
// a name that is not embedded.
std::optional<Response> PageFileResponse(std::string_view asset);

// The OpenAPI 3.1 description of the API, as GET /api/v1/openapi.json answers it.
Response OpenApiResponse();

} // namespace kio::serve::http
