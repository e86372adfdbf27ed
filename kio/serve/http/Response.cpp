/*
 * Maps a status code to the phrase that stands beside it in an HTTP status line; the phrases are
 * string literals, so a caller may keep the pointer and never frees it.
 */
#include "Response.h"

namespace kio::serve::http {

const char* ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 303:
        return "See Other";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    // A code without a case, such as 409, still gives printable text, not a null pointer.
    default:
        return "Unknown";
    }
}

} // namespace kio::serve::http
