// The 4-byte read-back of the board and the lamp colours it gives.
#pragma once

#include "vcl/Graphics.h"

#include <array>
#include <cstdint>

// Outputs and inputs each.
constexpr int SignalsPerDirection = 16;

// Byte 0: outputs 0-7, byte 1: outputs 8-15, byte 2: inputs 0-7, byte 3: inputs 8-15, least significant bit first.
using TReadBack = std::array<uint8_t, 4>;

bool OutputBit(const TReadBack& readBack, int output);
bool InputBit(const TReadBack& readBack, int input);

// A set bit shows lime (relay or FET de-energized, input high), a clear bit red (energized, input low).
vcl::TColor LampColor(bool bit);

// Every lamp shows this while the board cannot be read: its state is unknown, so neither lime nor red may claim it.
constexpr vcl::TColor UnknownStateColor = vcl::clGray;
