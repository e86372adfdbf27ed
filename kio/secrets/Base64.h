// Base64 (RFC 4648, with padding): how sealed secrets, salts and hashes are written in a text file.
#pragma once

#include <optional>
#include <string>

namespace kio::secrets {

std::string Base64Encode(const std::string& bytes);
// Nothing for text that is not padded base64 of the standard alphabet.
std::optional<std::string> Base64Decode(const std::string& text);

} // namespace kio::secrets
