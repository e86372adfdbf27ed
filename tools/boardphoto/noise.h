// Deterministic hashing and smooth noise, so that every run paints the same grain and texture.
#pragma once

#include <cstdint>

std::uint32_t hashCell(int x, int y, std::uint32_t seed);

// Uniform in [0, 1).
float hashUnit(int x, int y, std::uint32_t seed);

// Roughly normal with mean 0 and deviation 1 (sum of uniforms).
float hashGaussian(int x, int y, std::uint32_t seed);

// Smooth value noise in [-1, 1] with features about one unit apart.
float valueNoise(float x, float y, std::uint32_t seed);

// Several octaves of value noise, amplitude roughly within [-1, 1].
float fractalNoise(float x, float y, std::uint32_t seed, int octaves);
