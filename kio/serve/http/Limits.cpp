/*
 * Compares two byte counts with their limits and answers the first one exceeded, headers before
 * body, as a ready Problem; a count exactly at its limit, such as a body of 4096 bytes, passes.
 */
#include "Limits.h"

#include <string>

namespace kio::serve::http {

std::optional<Problem> CheckRequestSize(size_t headerBytes, size_t bodyBytes) {
    if (headerBytes > MostHeaderBytes)
        return Problem{431, "The request's headers come to " + std::to_string(headerBytes) + " bytes; at most " +
                                std::to_string(MostHeaderBytes) + " are taken."};
    if (bodyBytes > MostBodyBytes)
        return Problem{413, "The request's body has " + std::to_string(bodyBytes) + " bytes; at most " +
                                std::to_string(MostBodyBytes) + " are taken."};
    return std::nullopt;
}

} // namespace kio::serve::http
