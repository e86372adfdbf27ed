// How much one client may send and how many may be connected: past these a request is refused, never half-read.
#pragma once

#include "Problem.h"

#include <cstddef>
#include <optional>

namespace kio::serve::http {

// A request body, and a request's line and headers together.
constexpr size_t MostBodyBytes = 4 * 1024;
constexpr size_t MostHeaderBytes = 8 * 1024;
// Connections at once: the HTTP library polls at most 63 sockets per thread on Windows, its own among them.
constexpr int MostClients = 58;

// 431 when the request line and headers come to more than MostHeaderBytes, 413 when the body (as Content-Length
// declares it, or as received) is longer than MostBodyBytes; nothing when both fit.
std::optional<Problem> CheckRequestSize(size_t headerBytes, size_t bodyBytes);

} // namespace kio::serve::http
