#include "RingBlend.h"

#include <cmath>

namespace setupctrls {

namespace {

// Each step of the blend is rounded to single precision once, from a wider intermediate, as stated for the ring.
float Single(double value) {
    return static_cast<float>(value);
}

constexpr float InnerDiscWeight = 0.16f;
// The inner disc ends at radius 0.77; its square, compared against u² + v².
constexpr float InnerDiscSquare = 0.5929f;
constexpr double RingCentre = 0.875;

} // namespace

uint8_t BlendChannel(uint8_t base, uint8_t colour, float a, float b) {
    // nearbyint rounds in the current direction, which is to nearest with ties to even.
    double sum = static_cast<double>(base) * b + static_cast<double>(colour) * a;
    return static_cast<uint8_t>(std::nearbyint(sum));
}

void BlendRing(vcl::TBitmap& bitmap, bool hot, vcl::TColor colour, float intensity) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    if (width < 2 || height < 2)
        return;
    const uint8_t red = static_cast<uint8_t>(colour & 0xFF);
    const uint8_t green = static_cast<uint8_t>((colour >> 8) & 0xFF);
    const uint8_t blue = static_cast<uint8_t>((colour >> 16) & 0xFF);
    // A single-precision division is rounded once, from the exact quotient.
    const float sx = 2.0f / static_cast<float>(width - 1);
    const float sy = 2.0f / static_cast<float>(height - 1);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = bitmap.ScanLine(y);
        const float v = Single(static_cast<double>(y) * sy - 1.0);
        for (int x = 0; x < width; ++x) {
            const float u = Single(static_cast<double>(x) * sx - 1.0);
            const float d = Single(static_cast<double>(u) * u + static_cast<double>(v) * v);
            if (d >= 1.0f)
                continue;
            uint32_t pixel = row[x];
            float w = InnerDiscWeight;
            if (d >= InnerDiscSquare) {
                const float r = Single(std::sqrt(static_cast<double>(d)));
                w = Single(1.0 - 8.0 * std::fabs(static_cast<double>(r) - RingCentre));
                if (hot) {
                    w = w * 2.0f;
                    if (w > 1.0f) {
                        // The middle of the hot ring folds through white, fourth byte cleared.
                        pixel = 0x00FFFFFF;
                        w = 2.0f - w;
                    }
                }
            }
            const float a = Single(static_cast<double>(w) * intensity);
            const float b = Single(1.0 - a);
            const uint32_t newBlue = BlendChannel(static_cast<uint8_t>(pixel & 0xFF), blue, a, b);
            const uint32_t newGreen = BlendChannel(static_cast<uint8_t>((pixel >> 8) & 0xFF), green, a, b);
            const uint32_t newRed = BlendChannel(static_cast<uint8_t>((pixel >> 16) & 0xFF), red, a, b);
            row[x] = (pixel & 0xFF000000u) | (newRed << 16) | (newGreen << 8) | newBlue;
        }
    }
}

} // namespace setupctrls
