// The system's own words for its error codes.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

// The system's text for an error code, without the line end and full stop it comes with; empty when the system has
// none. Places for inserts ("%1") are left in the text.
std::string SystemMessage(DWORD error);

} // namespace platform
