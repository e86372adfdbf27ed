/*
 * Writes BMP files for the tests straight into a byte vector and lists the shapes of file that
 * must be readable. MakeBmp sizes the file from the padded row length, fills in the header through
 * Put16 and Put32, then asks pixelAt for the pixels, top row first, and works out where each row
 * is stored. The Put functions write little-endian into bytes that must already exist; they never
 * extend the file.
 */
#include "BmpBytes.h"

namespace bmptest {

const std::vector<BmpShape>& ValidBmpShapes() {
    static const std::vector<BmpShape> shapes{
        {"24-bit bottom-up, padded rows", 3, 2, 24, false},
        {"24-bit top-down, padded rows", 3, 2, 24, true},
        {"32-bit bottom-up, fourth byte kept", 3, 2, 32, false},
        {"32-bit top-down", 2, 3, 32, true},
        {"one pixel", 1, 1, 24, false},
        {"the polarity drawing's size", 112, 48, 24, false},
        {"the widest row taken", 32768, 1, 24, false},
        {"the tallest column taken", 1, 32768, 32, true},
    };
    return shapes;
}

void Put16(Bytes& file, size_t at, uint16_t value) {
    file[at] = static_cast<unsigned char>(value);
    file[at + 1] = static_cast<unsigned char>(value >> 8);
}

void Put32(Bytes& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        file[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

Bytes MakeBmp(int width, int height, int bitsPerPixel, bool topDown,
              const std::function<uint32_t(int x, int y)>& pixelAt) {
    // Rounds the row up to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and become 12.
    // The padding stays zero from the vector's construction.
    const int stride = (width * bitsPerPixel / 8 + 3) / 4 * 4;
    const int pixelOffset = 54;
    Bytes file(static_cast<size_t>(pixelOffset + stride * height), 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    Put32(file, 10, pixelOffset);
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<uint32_t>(width));
    // A negative height, stored in two's complement, marks rows stored from the top.
    Put32(file, 22, static_cast<uint32_t>(topDown ? -height : height));
    Put16(file, 26, 1);
    Put16(file, 28, static_cast<uint16_t>(bitsPerPixel));
    for (int y = 0; y < height; ++y) {
        // With height 2 and bottom-up order, picture row 0 goes to stored row 1.
        const int storedRow = topDown ? y : height - 1 - y;
        unsigned char* p = file.data() + pixelOffset + stride * storedRow;
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = pixelAt(x, y);
            *p++ = static_cast<unsigned char>(pixel);
            *p++ = static_cast<unsigned char>(pixel >> 8);
            *p++ = static_cast<unsigned char>(pixel >> 16);
            // A 24-bit file drops the top byte.
            if (bitsPerPixel == 32)
                *p++ = static_cast<unsigned char>(pixel >> 24);
        }
    }
    return file;
}

} // namespace bmptest
