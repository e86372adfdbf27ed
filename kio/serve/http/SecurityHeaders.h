// The headers that go with every answer: what the page may load and run, and that nothing is cached or sniffed.
#pragma once

#include "Response.h"

namespace kio::serve::http {

// The page's policy: its own scripts, styles and connections only, no inline script or style, no eval, no frames
// around it, no forms sent elsewhere.
extern const char* const ContentSecurityPolicy;

// For the page and its files: Content-Security-Policy, X-Content-Type-Options, Referrer-Policy, X-Frame-Options.
HeaderList PageHeaders();

// For the API's answers: X-Content-Type-Options, Referrer-Policy and Cache-Control: no-store (a board's state is
// never to be answered from a cache). No CORS header ever: other sites' pages are not to read or write the board.
HeaderList ApiHeaders();

} // namespace kio::serve::http
