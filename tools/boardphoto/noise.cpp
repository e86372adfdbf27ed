/*
 * Builds layered noise on an integer hash: lattice cells hash to uniform values, which are blended
 * smoothly and summed over octaves. Nothing is stored between calls, so equal arguments give equal
 * results.
 */
#include "noise.h"

#include <cmath>

std::uint32_t hashCell(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float hashUnit(int x, int y, std::uint32_t seed) {
    // Keeping 24 bits lets a float hold the value exactly, so the largest result stays below 1.
    return (hashCell(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float hashGaussian(int x, int y, std::uint32_t seed) {
    float sum = 0;
    for (std::uint32_t i = 0; i < 4; ++i)
        sum += hashUnit(x, y, seed * 4 + i);
    // Four uniforms have mean 2 and variance 1/3, so the square root of 3 restores a deviation of
    // 1.
    return (sum - 2.0f) * 1.7320508f;
}

float valueNoise(float x, float y, std::uint32_t seed) {
    // floor, unlike a plain cast, also rounds negative coordinates down, so cells stay even across
    // zero.
    float fx = std::floor(x);
    float fy = std::floor(y);
    int ix = static_cast<int>(fx);
    int iy = static_cast<int>(fy);
    float tx = x - fx;
    float ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = hashUnit(ix, iy, seed);
    float b = hashUnit(ix + 1, iy, seed);
    float c = hashUnit(ix, iy + 1, seed);
    float d = hashUnit(ix + 1, iy + 1, seed);
    float top = a + (b - a) * tx;
    float bottom = c + (d - c) * tx;
    return (top + (bottom - top) * ty) * 2 - 1;
}

float fractalNoise(float x, float y, std::uint32_t seed, int octaves) {
    float sum = 0;
    float amplitude = 0.5f;
    float norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * amplitude;
        norm += amplitude;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f - 9.7f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes, 0.875 for three octaves, keeps the range; octaves must be
    // at least 1.
    return sum / norm;
}
