// What the HTTP face answers, as plain data: the adapter to the HTTP library only sends it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kio::serve::http {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Response {
    int Status = 200;
    std::string ContentType;
    std::string Body;
    // Headers beside Content-Type and Content-Length, in the order they are sent.
    HeaderList Headers;
};

// The reason phrase of a status code as HTTP names it ("Not Found"); "Unknown" for a code not used here.
const char* ReasonPhrase(int status);

} // namespace kio::serve::http
