// The system libraries behind the accessible objects (oleacc, ole32, oleaut32), loaded when a screen reader first
// asks, so that a program nobody reads starts without them. Used inside the component layer only.
#pragma once

#include "Accessibility.h"

#include <string>

namespace vcl {

struct TAccessibilityRuntime {
    decltype(&::LresultFromObject) LresultFromObject = nullptr;
    decltype(&::CreateStdAccessibleObject) CreateStdAccessibleObject = nullptr;
    decltype(&::AccessibleObjectFromWindow) AccessibleObjectFromWindow = nullptr;
    decltype(&::CoDisconnectObject) CoDisconnectObject = nullptr;
    decltype(&::SysAllocStringLen) SysAllocStringLen = nullptr;
};

// The functions, with COM set up on the calling (the user-interface) thread; loaded from the system folder on the
// first call. nullptr when a library or function is missing, so that the system's own objects stand.
const TAccessibilityRuntime* AccessibilityRuntime();

// The text (in the program's code page) as a string a client frees; nullptr for the empty text.
BSTR NewAccessibleString(const TAccessibilityRuntime& runtime, const std::string& text);

} // namespace vcl
