// The soft ring of a highlight circle, blended pixel by pixel over a captured background.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/Pictures.h"

#include <cstdint>

namespace setupctrls {

// Blends the ring of the given colour and intensity into the bitmap in place. The ring is the ellipse inscribed in
// the bitmap; pixels on and outside it keep the background. The hot look doubles the ring's weight and folds the
// band where it exceeds 1 through white. A bitmap narrower or lower than 2 pixels has no ring and stays unchanged.
void BlendRing(vcl::TBitmap& bitmap, bool hot, vcl::TColor colour, float intensity);

// One channel: base * b + colour * a, rounded to the nearest integer with ties to the even one.
uint8_t BlendChannel(uint8_t base, uint8_t colour, float a, float b);

} // namespace setupctrls
