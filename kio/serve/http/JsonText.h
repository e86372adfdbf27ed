// Every JSON document the HTTP face sends, as text. What it holds may come from outside (a path or header a client
// sent, a name the USB library gave): a byte that is not UTF-8 is replaced, never thrown out of the serve loop.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace kio::serve::http {

inline std::string JsonText(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace kio::serve::http
