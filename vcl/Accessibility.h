// The words in which controls describe themselves to screen readers: Microsoft Active Accessibility's roles
// (ROLE_SYSTEM_...), states (STATE_SYSTEM_...) and object ids. A control gives them through its Accessible...
// members (Controls.h).
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>

namespace vcl {

// A caption as a screen reader says it: each "&" that underlines the next letter goes, and "&&" stands for one "&".
std::string StripAccelerator(const std::string& caption);

} // namespace vcl
