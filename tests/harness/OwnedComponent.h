#pragma once

#include "vcl/Guards.h"

namespace harness {

// A component that the test owns and frees, with Free, when it goes: a form's destruction handler runs first, as
// the application's own freeing does.
template <class T> using Owned = vcl::TOwned<T>;

} // namespace harness
