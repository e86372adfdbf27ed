// What the standard controls share about text: measuring it, a window's text, the colour of disabled text and the
// error of a line index out of range. Used inside the component layer only.
#pragma once

#include "Graphics.h"

#include <string>

namespace vcl {

constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;

// The extent of text drawn with DrawText and these flags in a font; a width limit counts for word breaks only.
SIZE MeasureText(TFont& font, const std::string& text, UINT flags, int widthLimit);
std::string WindowText(HWND window);
[[noreturn]] void ListIndexError(int index);

} // namespace vcl
