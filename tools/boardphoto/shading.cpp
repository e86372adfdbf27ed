/*
 * Lights a surface in two stages. Heights are first averaged to picture resolution, and from them
 * come two fields: how much key light reaches a pixel, and how much room light does. The main loop
 * then interpolates both fields at each sample, takes a normal from the full-resolution heights,
 * and adds up diffuse light, mirrored surroundings and emission.
 */
#include "shading.h"

#include <vector>

namespace {
// A picture-resolution field of one value per pixel, read with clamping at the borders.
struct Field {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    Field(int w, int h, float initial = 0) : width(w), height(h), values(static_cast<size_t>(w) * h, initial) {}

    float& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
    float at(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return values[static_cast<size_t>(y) * width + x];
    }
    // Pixel centres sit at half-integer picture coordinates.
    float sample(float x, float y) const {
        x -= 0.5f;
        y -= 0.5f;
        // Floor, unlike a plain cast, rounds down below zero too, so the weights stay between 0
        // and 1 at the border: x = 0.25 becomes -0.25, giving ix = -1 and tx = 0.75.
        float fx = std::floor(x);
        float fy = std::floor(y);
        int ix = static_cast<int>(fx);
        int iy = static_cast<int>(fy);
        float tx = x - fx;
        float ty = y - fy;
        float top = mix(at(ix, iy), at(ix + 1, iy), tx);
        float bottom = mix(at(ix, iy + 1), at(ix + 1, iy + 1), tx);
        return mix(top, bottom, ty);
    }
};

// Averages each block of s by s samples into one pixel, so the shadow and occlusion searches work
// on far fewer values than the surface holds.
Field pictureHeights(const Surface& surface) {
    int s = surface.supersample();
    Field heights(surface.width() / s, surface.height() / s);
    for (int y = 0; y < heights.height; ++y)
        for (int x = 0; x < heights.width; ++x) {
            float sum = 0;
            for (int j = 0; j < s; ++j)
                for (int i = 0; i < s; ++i)
                    sum += surface.at(x * s + i, y * s + j).height;
            heights.at(x, y) = sum / (s * s);
        }
    return heights;
}

// Three box passes approximate a Gaussian of deviation about radius * 1.1.
Field blurred(const Field& source, int radius) {
    Field a = source;
    Field b(source.width, source.height);
    float scale = 1.0f / (2 * radius + 1);
    // Each pass smooths rows from a into b, then columns from b back into a, so the result ends up
    // in a.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < a.height; ++y) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += a.at(k, y);
            for (int x = 0; x < a.width; ++x) {
                b.at(x, y) = sum * scale;
                sum += a.at(x + radius + 1, y) - a.at(x - radius, y);
            }
        }
        for (int x = 0; x < a.width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += b.at(x, k);
            for (int y = 0; y < a.height; ++y) {
                a.at(x, y) = sum * scale;
                sum += b.at(x, y + radius + 1) - b.at(x, y - radius);
            }
        }
    }
    return a;
}

// Fraction of the soft box that each pixel sees past the height field.
Field keyVisibility(const Field& heights, const Studio& studio) {
    float highest = *std::max_element(heights.values.begin(), heights.values.end());
    float planar = std::sqrt(studio.key.x * studio.key.x + studio.key.y * studio.key.y);
    float azimuth = std::atan2(studio.key.y, studio.key.x);
    float elevation = std::atan2(studio.key.z, planar);
    struct Ray {
        Vec2 step;
        float rise;
    };
    std::vector<Ray> rays;
    // Nine rays spread around the key direction, in radians, stand for a light with some area.
    // Visibility therefore moves in ninths: a pixel with four rays blocked gets 5/9.
    for (float da : {-0.22f, 0.0f, 0.22f})
        for (float de : {-0.16f, 0.0f, 0.16f})
            rays.push_back({{std::cos(azimuth + da), std::sin(azimuth + da)}, std::tan(elevation + de)});

    Field visible(heights.width, heights.height, 1);
    for (int y = 0; y < heights.height; ++y)
        for (int x = 0; x < heights.width; ++x) {
            // Lifting the start by 0.6 keeps small height differences nearby from casting shadows.
            float h0 = heights.at(x, y) + 0.6f;
            // Nothing stands above this point, so it keeps the initial value of 1.
            if (h0 >= highest)
                continue;
            int lit = 0;
            for (const Ray& ray : rays) {
                bool blocked = false;
                // Past this distance the ray is above the highest pixel and cannot be blocked.
                // With 30 still to climb at a rise of 0.75, the walk ends after 40 steps.
                float reach = (highest - h0) / ray.rise;
                for (float t = 1; t <= reach && !blocked; t += 1)
                    blocked = heights.sample(x + 0.5f + ray.step.x * t, y + 0.5f + ray.step.y * t) > h0 + t * ray.rise;
                lit += blocked ? 0 : 1;
            }
            visible.at(x, y) = static_cast<float>(lit) / rays.size();
        }
    // A small blur smooths the jumps between ninths at shadow edges.
    return blurred(visible, 1);
}

// Darkening of low places among high ones, at a near and a far scale.
Field roomVisibility(const Field& heights) {
    Field near = blurred(heights, 2);
    Field far = blurred(heights, 10);
    Field visible(heights.width, heights.height);
    for (int y = 0; y < heights.height; ++y)
        for (int x = 0; x < heights.width; ++x) {
            float h = heights.at(x, y);
            // Only pixels below their blurred surroundings darken. One that is 5 below the near
            // average and 9 below the far one gets 1 - 0.35 * 0.5 - 0.55 * 0.2 = 0.715.
            float closeIn = std::max(0.0f, near.at(x, y) - h) / 10;
            float walledIn = std::max(0.0f, far.at(x, y) - h) / 45;
            visible.at(x, y) = std::clamp(1 - 0.35f * closeIn - 0.55f * walledIn, 0.25f, 1.0f);
        }
    return visible;
}

// Takes the slope from the neighbours on both sides. At the border one neighbour is the sample
// itself, so the spacing is measured rather than assumed: with 2 samples per pixel it is 1 pixel
// inside and 0.5 at the edge.
Vec3 normalAt(const Surface& surface, int column, int row) {
    int right = std::min(column + 1, surface.width() - 1);
    int left = std::max(column - 1, 0);
    int below = std::min(row + 1, surface.height() - 1);
    int above = std::max(row - 1, 0);
    float spacing = static_cast<float>(right - left) / surface.supersample();
    float dx = (surface.at(right, row).height - surface.at(left, row).height) / spacing;
    spacing = static_cast<float>(below - above) / surface.supersample();
    float dy = (surface.at(column, below).height - surface.at(column, above).height) / spacing;
    return normalize({-dx, -dy, 1});
}

// The key light weakens towards the lower right, as from a light close to the upper left of the board.
float keyFalloff(Vec2 p) {
    // Gives 1.15 at the origin and 0.70 at (600, 659).
    return 1.15f - 0.45f * (0.45f * p.x / 600 + 0.55f * p.y / 659);
}
} // namespace

Radiance shade(const Surface& surface, const Studio& studio) {
    Field heights = pictureHeights(surface);
    Field keyLit = keyVisibility(heights, studio);
    Field roomLit = roomVisibility(heights);

    Radiance out(surface.width() / surface.supersample(), surface.height() / surface.supersample(),
                 surface.supersample());
    Rgb warm{1.0f, 0.97f, 0.92f};
    Rgb cool{0.9f, 0.95f, 1.0f};
    for (int row = 0; row < surface.height(); ++row)
        for (int column = 0; column < surface.width(); ++column) {
            const Texel& texel = surface.at(column, row);
            const Material& m = texel.material;
            Vec2 p = surface.centreOf(column, row);
            Vec3 n = normalAt(surface, column, row);
            Vec3 v = normalize(studio.camera - Vec3{p.x, p.y, texel.height});
            float shadow = keyLit.sample(p.x, p.y);
            float occlusion = roomLit.sample(p.x, p.y);
            float falloff = keyFalloff(p);

            // The studio directions go into the dot products as they are, so a length other than
            // one would scale the light.
            float key = studio.keyIntensity * std::max(0.0f, dot(n, studio.key)) * shadow * falloff;
            float fill = studio.fillIntensity * std::max(0.0f, dot(n, studio.fill)) * occlusion;
            // The room acts as a dome overhead: a face pointing straight up receives all of it, a
            // vertical wall half.
            float room = studio.room * (0.5f + 0.5f * n.z) * occlusion;
            Rgb incoming = warm * key + cool * fill + Rgb{room, room, room};

            float nv = std::max(dot(n, v), 0.0f);
            Vec3 reflected = n * (2 * nv) - v;
            Rgb mirror = environment(studio, normalize(reflected), m.roughness, shadow * falloff, occlusion);
            // Schlick's approximation of Fresnel reflection: 0 when seen head on, about 0.03 at nv
            // = 0.5, and 1 at a grazing angle.
            float grazing = std::pow(1 - nv, 5.0f);

            Rgb colour;
            // Metals have no diffuse part and tint their reflection with the albedo, turning white
            // towards grazing angles.
            if (m.metallic > 0.5f) {
                Rgb f = m.albedo + (Rgb{1, 1, 1} - m.albedo) * grazing;
                colour = f * mirror;
            } else {
                float f = m.reflectance + (1 - m.reflectance) * grazing;
                // What the surface mirrors is taken from its diffuse share, so the two weights add
                // up to one.
                colour = m.albedo * incoming * (1 - f) + mirror * f;
            }
            // Emission is added last, so shadow and occlusion do not dim it.
            out.at(column, row) = colour + m.emission;
        }
    return out;
}
