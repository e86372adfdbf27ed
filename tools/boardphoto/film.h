// From light to an 8-bit picture the way a camera makes one: averaged over each pixel, a touch of lens blur,
// vignetting, a tone curve, and sensor grain.
#pragma once

#include "shading.h"

#include <cstdint>
#include <vector>

struct Photograph {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // rows top to bottom, 3 bytes a pixel
};

Photograph develop(const Radiance& light, float exposure);
