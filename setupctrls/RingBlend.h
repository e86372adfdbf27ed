// The soft ring of a highlight circle, blended pixel by pixel over a captured background.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/Pictures.h"

#include <cstdint>
#include <vector>

namespace setupctrls {

// The ring's weight at every pixel of a rectangle of one size. The looks of a circle differ in colour, intensity and
// the hot fold only, so they share this geometry, with its square root per ring pixel, worked out once.
class TRingProfile {
public:
    TRingProfile(int width, int height);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    friend void BlendRing(vcl::TBitmap& bitmap, const TRingProfile& ring, bool hot, vcl::TColor colour,
                          float intensity);
    int FWidth;
    int FHeight;
    // Row by row from the top: the ring's weight, or one of the markers for pixels outside it or in the inner disc.
    std::vector<float> FWeights;
};

// Blends the ring of the given colour and intensity into the bitmap in place. The ring is the ellipse inscribed in
// the bitmap; pixels on and outside it keep the background. The hot look doubles the ring's weight and folds the
// band where it exceeds 1 through white. A bitmap narrower or lower than 2 pixels has no ring and stays unchanged.
void BlendRing(vcl::TBitmap& bitmap, bool hot, vcl::TColor colour, float intensity);
// The same with the profile of the bitmap's size worked out already; a profile of another size raises Exception.
void BlendRing(vcl::TBitmap& bitmap, const TRingProfile& ring, bool hot, vcl::TColor colour, float intensity);

// One channel: base * b + colour * a, rounded to the nearest integer with ties to the even one.
uint8_t BlendChannel(uint8_t base, uint8_t colour, float a, float b);

} // namespace setupctrls
