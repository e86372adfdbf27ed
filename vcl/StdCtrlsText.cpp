/*
 * Measures text through DrawText's calculating mode, copies a window's text into a string and
 * raises the error for a bad line index.
 */
#include "StdCtrlsText.h"

#include "Guards.h"
#include "SysUtils.h"

#include <algorithm>

namespace vcl {

SIZE MeasureText(TFont& font, const std::string& text, UINT flags, int widthLimit) {
    TWindowDC screen(nullptr);
    TSelectedObject selected(screen.Get(), font.Handle());
    RECT r{0, 0, std::max(widthLimit, 0), 0};
    // An empty text still takes one line.
    std::string measured = text.empty() ? std::string(" ") : text;
    DrawTextA(screen.Get(), measured.c_str(), static_cast<int>(measured.size()), &r, flags | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

std::string WindowText(HWND window) {
    // The reported length leaves out the terminating null, so one more character is reserved for
    // it; the resize below cuts the string to what was really copied.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

void ListIndexError(int index) {
    throw Exception("List index out of bounds (" + IntToStr(index) + ")");
}

} // namespace vcl
