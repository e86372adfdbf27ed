// Window messages of the setup controls.
#pragma once

#include <windows.h>

namespace setupctrls {

// Sent synchronously by the help window's Start button to the board image, which starts the tour.
constexpr UINT WM_STARTTOUR = WM_USER + 162;

} // namespace setupctrls
