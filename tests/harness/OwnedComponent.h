#pragma once

#include "vcl/Classes.h"

#include <memory>

namespace harness {

// Frees a component, a form above all, with Free, which runs its destruction handler first as the application's
// own freeing does.
struct FreeComponent {
    void operator()(vcl::TComponent* component) const { component->Free(); }
};

// A component that the test owns and frees when it goes.
template <class T> using Owned = std::unique_ptr<T, FreeComponent>;

} // namespace harness
