/*
 * Turns supersampled linear light into 8-bit sRGB pixels. Averaging, blur, exposure and vignette
 * work on linear light, where sums of light are correct; the tone curve and sRGB encoding follow,
 * and grain is added last, in encoded values. Noise seeds are fixed, so equal input gives an equal
 * picture.
 */
#include "film.h"

#include "noise.h"

namespace {
std::vector<Rgb> averaged(const Radiance& light, int width, int height) {
    int s = light.supersample();
    std::vector<Rgb> pixels(static_cast<size_t>(width) * height);
    float scale = 1.0f / (s * s);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            for (int j = 0; j < s; ++j)
                for (int i = 0; i < s; ++i)
                    sum = sum + light.at(x * s + i, y * s + j);
            pixels[static_cast<size_t>(y) * width + x] = sum * scale;
        }
    return pixels;
}

// A small Gaussian, as from a lens not quite at its sharpest.
std::vector<Rgb> lensBlur(const std::vector<Rgb>& pixels, int width, int height) {
    // Centre plus both sides sum to one, 0.62 + 2 * 0.18 + 2 * 0.01, so the two passes, across and
    // then down, keep the overall brightness.
    const float weights[] = {0.62f, 0.18f, 0.01f};
    auto read = [&](const std::vector<Rgb>& from, int x, int y) {
        // Repeating the border pixel keeps the picture's edges from darkening.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return from[static_cast<size_t>(y) * width + x];
    };
    std::vector<Rgb> across(pixels.size());
    std::vector<Rgb> out(pixels.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb sum = read(pixels, x, y) * weights[0];
            for (int k = 1; k < 3; ++k)
                sum = sum + (read(pixels, x - k, y) + read(pixels, x + k, y)) * weights[k];
            across[static_cast<size_t>(y) * width + x] = sum;
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb sum = read(across, x, y) * weights[0];
            for (int k = 1; k < 3; ++k)
                sum = sum + (read(across, x, y - k) + read(across, x, y + k)) * weights[k];
            out[static_cast<size_t>(y) * width + x] = sum;
        }
    return out;
}

// A filmic shoulder so that glints roll off instead of clipping flat.
float toneCurve(float x) {
    x = std::max(x, 0.0f);
    // Light of 1.0 maps to about 0.80, and white is reached near 7.2; beyond that the ratio passes
    // 1 and the clamp holds it.
    return clamp01((x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f));
}

// Rounds to the nearest level, so 0.5 becomes 128. The clamp is needed before the cast because
// grain can push a value below 0 or above 1.
std::uint8_t quantise(float v) {
    return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
}
} // namespace

Photograph develop(const Radiance& light, float exposure) {
    Photograph photo;
    photo.width = light.width() / light.supersample();
    photo.height = light.height() / light.supersample();
    std::vector<Rgb> pixels = lensBlur(averaged(light, photo.width, photo.height), photo.width, photo.height);
    photo.rgb.resize(pixels.size() * 3);
    float cx = photo.width / 2.0f;
    float cy = photo.height / 2.0f;
    float corner = cx * cx + cy * cy;
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            float dx = x + 0.5f - cx;
            float dy = y + 0.5f - cy;
            // Falls with the squared distance from the centre, down to 0.78 at a corner. In a 400
            // by 300 picture the middle of a side edge gets 1 - 0.22 * 40000 / 62500, about 0.86.
            float vignette = 1 - 0.22f * (dx * dx + dy * dy) / corner;
            Rgb c = pixels[static_cast<size_t>(y) * photo.width + x] * (exposure * vignette);
            // Sensor grain: mostly in brightness, a little in colour, a little coarser than a pixel.
            float coarse = valueNoise(x * 0.7f, y * 0.7f, 1201);
            // Dividing by 255 states the grain in output levels: the fine part has a spread of 0.8
            // * 2.2, about 1.8 levels, shared by all three channels.
            float luma = (hashGaussian(x, y, 1202) * 0.8f + coarse * 0.5f) * 2.2f / 255.0f;
            float chroma[3] = {hashGaussian(x, y, 1203), hashGaussian(x, y, 1204), hashGaussian(x, y, 1205)};
            float channels[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
                float encoded = linearToSrgb(toneCurve(channels[k]));
                photo.rgb[(static_cast<size_t>(y) * photo.width + x) * 3 + k] =
                    quantise(encoded + luma + chroma[k] * 0.9f / 255.0f);
            }
        }
    return photo;
}
