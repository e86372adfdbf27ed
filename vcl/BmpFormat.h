// The BMP file format in memory: bytes in, header and pixels out, and back. Plain data only, no system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vcl {

// What a BMP file says about its picture.
struct TBmpHeader {
    int Width = 0;
    // Rows of the picture, positive whichever way they are stored.
    int Height = 0;
    int BitsPerPixel = 0;
    // Rows stored from the top (a negative height in the file) rather than from the bottom.
    bool TopDown = false;
};

// A decoded picture: rows from the top, one after the other; each pixel is four bytes, blue, green, red and a fourth
// byte (as stored in a 32-bit file, 0 from a 24-bit one).
struct TBmpImage {
    TBmpHeader Header;
    std::vector<uint32_t> Pixels;
};

// Beyond this many pixels across or down a BMP is taken as damaged rather than as a real picture.
constexpr int MaxBmpSide = 32768;

// Decodes a BMP file with 24 or 32 bits per pixel, uncompressed (a 32-bit file may name the standard channel masks),
// rows bottom-up or top-down. Anything else, and damaged or truncated data, raises Exception "Bitmap image is not
// valid: <reason>".
TBmpImage DecodeBmp(const void* data, size_t size);

// A bottom-up, uncompressed BMP file with 24 or 32 bits per pixel (other depths raise Exception) of pixels given as
// for TBmpImage: width x height of them, rows from the top. A 24-bit file leaves out the fourth byte.
std::vector<unsigned char> EncodeBmp(int width, int height, const uint32_t* pixels, int bitsPerPixel);

} // namespace vcl
