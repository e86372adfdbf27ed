/*
 * Copies pixels from a device context into memory so that tests can look at colours. Both capture
 * functions get a DC, for the screen or for one window, and hand it with a rectangle to the same
 * copying helper, which returns a Capture that owns its pixels. After that the Capture no longer
 * depends on the DC or the window.
 */
#include "harness/ScreenCapture.h"

#include <stdexcept>
#include <utility>

namespace harness {

namespace {

Capture CopyFromDC(HDC source, int left, int top, int width, int height) {
    if (width <= 0 || height <= 0)
        return Capture(0, 0, {});

    // A 32-bit DIB has no padding between rows, so the pixel at (x, y) sits at index y * width +
    // x.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        throw std::runtime_error("CreateDIBSection failed");
    HDC memory = CreateCompatibleDC(source);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const BOOL copied = BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
    // GDI may batch drawing calls, so the batch must be flushed before the bitmap's memory is read
    // directly.
    GdiFlush();

    std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                      static_cast<const std::uint32_t*>(bits) + width * height);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    // The BitBlt result is checked only after this cleanup, so that a failure leaves neither
    // object behind.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
    if (!copied)
        throw std::runtime_error("BitBlt failed");
    return Capture(width, height, std::move(pixels));
}

} // namespace

Capture::Capture(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

COLORREF Capture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    // DIB pixels are stored blue, green, red; COLORREF keeps red in the lowest byte.
    const std::uint32_t bgr = pixels_[static_cast<size_t>(y) * width_ + x];
    // The stored value 0x00FF8000 has red 0xFF, green 0x80 and blue 0, and comes out as the
    // COLORREF 0x000080FF. The unused top byte is dropped, so a pixel inside the capture never
    // equals CLR_INVALID.
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
}

int Capture::CountColor(COLORREF color) const {
    int count = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (PixelAt(x, y) == color)
                ++count;
    return count;
}

Capture CaptureScreen(const RECT& screenRect) {
    HDC screen = GetDC(nullptr);
    Capture capture = CopyFromDC(screen, screenRect.left, screenRect.top, screenRect.right - screenRect.left,
                                 screenRect.bottom - screenRect.top);
    ReleaseDC(nullptr, screen);
    return capture;
}

Capture CaptureClient(HWND window) {
    RECT client;
    if (!GetClientRect(window, &client))
        throw std::runtime_error("CaptureClient: not a window");
    HDC dc = GetDC(window);
    // A client rectangle starts at (0, 0), so right and bottom are its width and height. An empty
    // client area gives an empty Capture.
    Capture capture = CopyFromDC(dc, 0, 0, client.right, client.bottom);
    ReleaseDC(window, dc);
    return capture;
}

} // namespace harness
