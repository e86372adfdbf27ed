/*
 * Picks single signal bits out of the board's read-back and turns a bit into its lamp colour.
 */
#include "ReadBack.h"

namespace {
bool BitOf(const TReadBack& readBack, int firstByte, int signal) {
    // Input 10 is in byte 2 + 1 = 3, bit 2.
    return (readBack[static_cast<size_t>(firstByte + signal / 8)] >> (signal % 8)) & 1;
}
} // namespace

bool OutputBit(const TReadBack& readBack, int output) {
    return BitOf(readBack, 0, output);
}

bool InputBit(const TReadBack& readBack, int input) {
    return BitOf(readBack, 2, input);
}

vcl::TColor LampColor(bool bit) {
    return bit ? vcl::clLime : vcl::clRed;
}
