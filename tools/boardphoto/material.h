// Surface properties that the shading pass reads per sample, and the finishes found on a populated board.
#pragma once

#include "geometry.h"

struct Material {
    Material() = default;
    Material(Rgb albedo, float roughness, float metallic, float reflectance, Rgb emission = {})
        : albedo(albedo), roughness(roughness), metallic(metallic), reflectance(reflectance), emission(emission) {}

    Rgb albedo;
    float roughness = 0.5f; // width of the reflected highlight, in radians
    float metallic = 0;     // 1: reflection tinted by the albedo and no diffuse light
    float reflectance = 0.04f;
    Rgb emission; // light of its own, as from a lit LED
};

// One sample of the picture before light is applied.
struct Texel {
    Material material;
    float height = 0; // above the board's top face, in picture pixels
};

inline void paintMaterial(Texel& texel, const Material& material, float height) {
    texel.material = material;
    texel.height = height;
}

// Millimetres to picture pixels: the board is about 91 mm wide across 600 pixels.
constexpr float kPixelsPerMm = 6.6f;
constexpr float kPinPitch = 2.54f * kPixelsPerMm;

// The board lies on the table on small feet; its top face is height 0.
constexpr float kTableHeight = -14;

namespace finish {
Material table();
Material laminate();
Material maskOverLaminate();
Material maskOverCopper();
Material silkscreen();
Material gold();
Material solder();
Material tinnedLead();
Material blackPlastic();
Material whitePlastic();
Material relayBlue();
Material nickel();
Material aluminium();
} // namespace finish
