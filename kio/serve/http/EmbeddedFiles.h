// The page's files and the API's description, carried inside the program (made by cmake/EmbedFiles.cmake).
#pragma once

#include <optional>
#include <string_view>

namespace kio::serve::http {

// A file by its path below kio/serve/http/ ("page/index.html", "openapi.json"), or nothing.
std::optional<std::string_view> EmbeddedFile(std::string_view name);

} // namespace kio::serve::http
