#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace harness {

// Pixels read back from the screen or a window, top row first.
class Capture {
public:
    Capture(int width, int height, std::vector<std::uint32_t> pixels);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The colour at (x, y) as a COLORREF (red in the lowest byte); CLR_INVALID outside the capture.
    COLORREF PixelAt(int x, int y) const;
    // Counts the pixels of exactly this colour.
    int CountColor(COLORREF color) const;

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

// What is on the screen in this rectangle (screen coordinates): windows on top of the target count.
Capture CaptureScreen(const RECT& screenRect);

// What the window has drawn in its client area, read from its own device context.
Capture CaptureClient(HWND window);

} // namespace harness
