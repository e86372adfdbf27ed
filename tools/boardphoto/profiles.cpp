/*
 * Inks lettering into a surface by blending the ink's material over the samples each stroke
 * covers, leaving their heights alone.
 */
#include "profiles.h"

void markText(Surface& surface, const std::string& text, Vec2 centre, const TextStyle& style, const Material& ink) {
    for (const Shape& stroke : centredTextStrokes(text, centre, style))
        surface.fill(stroke, [&](Texel& texel, const Coverage& c) {
            // Fades the ink in over the outer 0.3 pixel, which softens the stroke's edge.
            float amount = smoothstep(0.0f, 0.3f, c.depth);
            texel.material.albedo = mix(texel.material.albedo, ink.albedo, amount);
            texel.material.roughness = mix(texel.material.roughness, ink.roughness, amount);
            texel.material.reflectance = mix(texel.material.reflectance, ink.reflectance, amount);
        });
}
