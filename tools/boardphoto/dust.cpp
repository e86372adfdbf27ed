/*
 * Lays dust over whatever the surface already holds, by blending colour and roughness and adding
 * to the height, so it belongs after the parts are painted. Positions, sizes and paths come from
 * hashes of the loop index, which gives the same dust for the same picture size.
 */
#include "dust.h"

#include "noise.h"

namespace {
void settle(Surface& surface, const Shape& shape, float lightness) {
    surface.fill(shape, [&](Texel& texel, const Coverage& c) {
        float amount = smoothstep(0.0f, 0.25f, c.depth) * 0.85f;
        texel.material.albedo = mix(texel.material.albedo, Rgb{lightness, lightness, lightness * 0.95f}, amount);
        // A sample is either metal or not, so this switches at half cover instead of blending.
        texel.material.metallic = amount > 0.5f ? 0 : texel.material.metallic;
        texel.material.roughness = mix(texel.material.roughness, 0.9f, amount);
        texel.height += 0.25f * amount;
    });
}
} // namespace

void scatterDust(Surface& surface) {
    float width = static_cast<float>(surface.width() / surface.supersample());
    float height = static_cast<float>(surface.height() / surface.supersample());
    for (int i = 0; i < 40; ++i) {
        Vec2 at{hashUnit(i, 1, 701) * width, hashUnit(i, 2, 701) * height};
        // Multiplying two hashes favours small specks: two middling values of 0.5 give a radius of
        // 0.45 in a range of 0.3 to 0.9.
        float radius = 0.3f + 0.6f * hashUnit(i, 3, 701) * hashUnit(i, 4, 701);
        settle(surface, Shape::circle(at, radius), 0.35f + 0.3f * hashUnit(i, 5, 701));
    }
    for (int i = 0; i < 3; ++i) {
        // A fibre: a thin thread wandering in gentle curves.
        Vec2 at{hashUnit(i, 1, 702) * width, hashUnit(i, 2, 702) * height};
        float heading = hashUnit(i, 3, 702) * 6.283f;
        int steps = 10 + static_cast<int>(hashUnit(i, 4, 702) * 14);
        for (int s = 0; s < steps; ++s) {
            heading += valueNoise(s * 0.3f, static_cast<float>(i), 703) * 0.5f;
            Vec2 next = at + Vec2{std::cos(heading), std::sin(heading)} * 2.0f;
            settle(surface, Shape::capsule(at, next, 0.28f), 0.45f);
            at = next;
        }
    }
}
