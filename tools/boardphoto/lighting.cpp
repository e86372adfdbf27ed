/*
 * Sums three soft boxes and a dim room for one direction; the shadow dims only the key, and the
 * occlusion only the overhead box and the room.
 */
#include "lighting.h"

namespace {
// A soft box seen through a rough reflection: a Gaussian lobe whose width adds the roughness.
float lobe(Vec3 towards, Vec3 light, float size, float roughness) {
    // Rounding can push the product of two unit vectors past 1, where acos gives NaN.
    float c = std::clamp(dot(towards, light), -1.0f, 1.0f);
    float angle = std::acos(c);
    float spread = size * size + roughness * roughness;
    // Blur also lowers the peak: size 0.3 with roughness 0.4 leaves 0.09 / 0.25 = 0.36.
    return (size * size / spread) * std::exp(-angle * angle / (2 * spread));
}
} // namespace

Rgb environment(const Studio& studio, Vec3 towards, float roughness, float keyShadow, float roomOcclusion) {
    float key = 4.5f * studio.keyIntensity * lobe(towards, studio.key, studio.keySize, roughness) * keyShadow;
    float fill = 4.5f * studio.fillIntensity * lobe(towards, studio.fill, studio.fillSize, roughness);
    fill += 4.5f * studio.overheadIntensity * lobe(towards, studio.overhead, studio.overheadSize, roughness) *
            roomOcclusion;
    float up = std::max(towards.z, -0.2f);
    float room = studio.room * (0.35f + 0.65f * up) * roomOcclusion;
    Rgb warmKey{1.0f, 0.97f, 0.92f};
    Rgb coolFill{0.9f, 0.95f, 1.0f};
    return warmKey * key + coolFill * fill + Rgb{room, room, room};
}
