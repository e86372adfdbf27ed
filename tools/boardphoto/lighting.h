// The studio: a large soft key light from the upper left, a weaker fill from the right, a dim room around,
// and a camera looking straight down from above the middle of the board.
#pragma once

#include "geometry.h"

struct Studio {
    Vec3 key = normalize({-0.50f, -0.62f, 0.62f}); // towards the key light
    float keyIntensity = 1.45f;
    float keySize = 0.30f; // angular radius of the soft box, radians
    Vec3 fill = normalize({0.75f, 0.15f, 0.65f});
    float fillIntensity = 0.3f;
    float fillSize = 0.45f;
    Vec3 overhead = normalize({-0.10f, -0.14f, 0.98f}); // a diffuser above the camera, seen in glossy faces
    float overheadIntensity = 0.45f;
    float overheadSize = 0.22f;
    float room = 0.28f; // light reaching a face that looks straight up from everywhere else
    Vec3 camera{300, 330, 3200};
};

// Light arriving along direction `towards` (unit, pointing away from the surface), blurred by `roughness` radians.
Rgb environment(const Studio& studio, Vec3 towards, float roughness, float keyShadow, float roomOcclusion);
