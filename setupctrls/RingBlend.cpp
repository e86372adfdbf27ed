#include "RingBlend.h"

#include "vcl/SysUtils.h"

#include <cmath>

// Every step of the blend is rounded to single precision as written. x87 arithmetic keeps intermediates wider and
// skips those roundings, so that a 32-bit build would blend other bytes than the 64-bit one; both use SSE2. A 32-bit
// build folder configured before the toolchain file asked for SSE2 has to be made afresh.
#if __FLT_EVAL_METHOD__ != 0 || !defined(__SSE2_MATH__)
#error "The ring blend needs SSE2 floating point: -msse2 -mfpmath=sse, as cmake/toolchain-win32.cmake sets them"
#endif

namespace setupctrls {

namespace {

// Each step of the blend is rounded to single precision once, from a wider intermediate, as stated for the ring.
float Single(double value) {
    return static_cast<float>(value);
}

constexpr float InnerDiscWeight = 0.16f;
// The inner disc ends at radius 0.77; its square 0.5929 is compared against u² + v² in double precision. The float
// nearest to 0.5929 lies just below it and would count a pixel with d equal to that float as outside the disc; no
// float lies between 0.5929 and its nearest double, so the double comparison is exact.
constexpr double InnerDiscSquare = 0.5929;
constexpr double RingCentre = 0.875;

// Profile markers; the ring's own weights are never negative.
constexpr float OutsideRing = -1.0f;
constexpr float InInnerDisc = -2.0f;

} // namespace

uint8_t BlendChannel(uint8_t base, uint8_t colour, float a, float b) {
    // rint rounds in the current direction, which is to nearest with ties to even. It rounds just as nearbyint
    // does, which mingw's runtime makes slow by saving and restoring the floating-point environment on every call.
    double sum = static_cast<double>(base) * b + static_cast<double>(colour) * a;
    return static_cast<uint8_t>(std::rint(sum));
}

TRingProfile::TRingProfile(int width, int height) : FWidth(width), FHeight(height) {
    if (width < 2 || height < 2)
        return;
    FWeights.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A single-precision division is rounded once, from the exact quotient.
    const float sx = 2.0f / static_cast<float>(width - 1);
    const float sy = 2.0f / static_cast<float>(height - 1);
    // u depends on the column alone.
    std::vector<float> columnU(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columnU[static_cast<size_t>(x)] = Single(static_cast<double>(x) * sx - 1.0);
    float* weight = FWeights.data();
    for (int y = 0; y < height; ++y) {
        const float v = Single(static_cast<double>(y) * sy - 1.0);
        // Squares of single-precision values are exact in double precision; only their sum is rounded.
        const double vSquare = static_cast<double>(v) * v;
        for (const float u : columnU) {
            const float d = Single(static_cast<double>(u) * u + vSquare);
            if (d >= 1.0f) {
                *weight++ = OutsideRing;
            } else if (static_cast<double>(d) < InnerDiscSquare) {
                *weight++ = InInnerDisc;
            } else {
                const float r = Single(std::sqrt(static_cast<double>(d)));
                *weight++ = Single(1.0 - 8.0 * std::fabs(static_cast<double>(r) - RingCentre));
            }
        }
    }
}

void BlendRing(vcl::TBitmap& bitmap, bool hot, vcl::TColor colour, float intensity) {
    BlendRing(bitmap, TRingProfile(bitmap.Width(), bitmap.Height()), hot, colour, intensity);
}

void BlendRing(vcl::TBitmap& bitmap, const TRingProfile& ring, bool hot, vcl::TColor colour, float intensity) {
    if (ring.Width() != bitmap.Width() || ring.Height() != bitmap.Height())
        throw vcl::Exception("A ring profile of " + vcl::IntToStr(ring.Width()) + " x " + vcl::IntToStr(ring.Height()) +
                             " pixels does not fit a bitmap of " + vcl::IntToStr(bitmap.Width()) + " x " +
                             vcl::IntToStr(bitmap.Height()));
    if (ring.FWeights.empty())
        return;
    const uint8_t red = static_cast<uint8_t>(colour & 0xFF);
    const uint8_t green = static_cast<uint8_t>((colour >> 8) & 0xFF);
    const uint8_t blue = static_cast<uint8_t>((colour >> 16) & 0xFF);
    // The inner disc has one weight, so there each channel's new value depends on its base value alone: a table.
    const float innerA = Single(static_cast<double>(InnerDiscWeight) * intensity);
    const float innerB = Single(1.0 - innerA);
    uint8_t innerBlue[256], innerGreen[256], innerRed[256];
    for (int base = 0; base < 256; ++base) {
        innerBlue[base] = BlendChannel(static_cast<uint8_t>(base), blue, innerA, innerB);
        innerGreen[base] = BlendChannel(static_cast<uint8_t>(base), green, innerA, innerB);
        innerRed[base] = BlendChannel(static_cast<uint8_t>(base), red, innerA, innerB);
    }
    // The bitmap's rows lie one after the other from the top; asking for each row would flush pending drawing every
    // time.
    uint32_t* pixel = bitmap.ScanLine(0);
    for (const float ringWeight : ring.FWeights) {
        uint32_t* const target = pixel++;
        if (ringWeight == OutsideRing)
            continue;
        uint32_t base = *target;
        if (ringWeight == InInnerDisc) {
            *target = (base & 0xFF000000u) | static_cast<uint32_t>(innerRed[(base >> 16) & 0xFF]) << 16 |
                      static_cast<uint32_t>(innerGreen[(base >> 8) & 0xFF]) << 8 | innerBlue[base & 0xFF];
            continue;
        }
        float w = ringWeight;
        if (hot) {
            w = w * 2.0f;
            if (w > 1.0f) {
                // The middle of the hot ring folds through white, fourth byte cleared.
                base = 0x00FFFFFF;
                w = 2.0f - w;
            }
        }
        const float a = Single(static_cast<double>(w) * intensity);
        const float b = Single(1.0 - a);
        const uint32_t newBlue = BlendChannel(static_cast<uint8_t>(base & 0xFF), blue, a, b);
        const uint32_t newGreen = BlendChannel(static_cast<uint8_t>((base >> 8) & 0xFF), green, a, b);
        const uint32_t newRed = BlendChannel(static_cast<uint8_t>((base >> 16) & 0xFF), red, a, b);
        *target = (base & 0xFF000000u) | (newRed << 16) | (newGreen << 8) | newBlue;
    }
}

} // namespace setupctrls
