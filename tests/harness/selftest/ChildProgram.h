#pragma once

// What the process tests' child program shows: the class of both its windows and the caption of the hidden one.
constexpr const char* ChildWindowClass = "HarnessChildWindow";
constexpr const char* ChildHiddenCaption = "hidden";
