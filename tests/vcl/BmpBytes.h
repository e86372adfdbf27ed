// BMP files written byte by byte in the tests, independently of the component layer's own BMP code.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace bmptest {

using Bytes = std::vector<unsigned char>;

// An uncompressed BMP file: rows padded to 4 bytes, bottom-up unless topDown (negative height). pixelAt gives each
// pixel as 0xXXRRGGBB; a 32-bit file stores the top byte XX as its fourth byte.
Bytes MakeBmp(int width, int height, int bitsPerPixel, bool topDown,
              const std::function<uint32_t(int x, int y)>& pixelAt);

// The kinds of valid file the component layer reads: depth, row order, row padding, sizes up to the largest taken.
struct BmpShape {
    const char* name;
    int width, height, bits;
    bool topDown;
};
const std::vector<BmpShape>& ValidBmpShapes();

void Put16(Bytes& file, size_t at, uint16_t value);
void Put32(Bytes& file, size_t at, uint32_t value);

} // namespace bmptest
