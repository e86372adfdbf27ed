#include "SecurityHeaders.h"

namespace kio::serve::http {

const char* const ContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

HeaderList PageHeaders() {
    // same-origin, not no-referrer: under no-referrer a browser sends the login form's POST with "Origin: null",
    // which the origin check must refuse; other sites still learn nothing.
    return {{"Content-Security-Policy", ContentSecurityPolicy},
            {"X-Content-Type-Options", "nosniff"},
            {"Referrer-Policy", "same-origin"},
            {"X-Frame-Options", "DENY"},
            {"Cache-Control", "no-cache"}};
}

HeaderList ApiHeaders() {
    return {{"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"}, {"Cache-Control", "no-store"}};
}

} // namespace kio::serve::http
