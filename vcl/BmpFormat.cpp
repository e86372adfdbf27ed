/*
 * Turns the bytes of a BMP file into rows of 32-bit pixels and back, working on plain memory.
 * DecodeBmp checks the signature, header fields, depth, channel layout, size and pixel range
 * first, and only then allocates the picture and copies the rows. EncodeBmp writes one fixed form:
 * the two headers, then the rows from the bottom up. Both take the row padding from RowStride and
 * go through the little-endian helpers, which leave bounds checks to their callers.
 */
#include "BmpFormat.h"

#include "SysUtils.h"

#include <cstring>

namespace vcl {

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr size_t InfoHeaderSize = 40;
// The compression field's values: none, and channels named by masks.
constexpr uint32_t CompressionNone = 0;
constexpr uint32_t CompressionBitFields = 3;

// Builds the value byte by byte, lowest first, so p needs no alignment: the bytes 18 00 (hex) give
// 24.
uint16_t ReadU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not fit
// when shifted by 24.
uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU16(std::vector<unsigned char>& out, size_t at, uint16_t value) {
    out[at] = static_cast<unsigned char>(value);
    out[at + 1] = static_cast<unsigned char>(value >> 8);
}

// Overwrites four bytes in place, lowest first; the vector must already reach at + 4.
void PutU32(std::vector<unsigned char>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

[[noreturn]] void RaiseInvalidBitmap(const std::string& reason) {
    throw Exception("Bitmap image is not valid: " + reason);
}

// Bytes per stored row: rows are padded to whole 32-bit words.
uint64_t RowStride(uint64_t width, unsigned bitsPerPixel) {
    // Three pixels of 24 bits are 72 bits: (72 + 31) / 32 is 3 words, so 12 bytes, of which 9 hold
    // pixels. The 64-bit type keeps the product from overflowing.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// A 32-bit file may describe its channels by masks; only the layout of our own pixels is accepted.
bool HasStandardMasks(const unsigned char* bytes, size_t size) {
    // The three masks follow the 40-byte header, at offset 54. DecodeBmp has only made sure of the
    // first 54 bytes, hence the size test before reading 12 more.
    const size_t masksAt = FileHeaderSize + InfoHeaderSize;
    if (size < masksAt + 12)
        return false;
    return ReadU32(bytes + masksAt) == 0x00FF0000 && ReadU32(bytes + masksAt + 4) == 0x0000FF00 &&
           ReadU32(bytes + masksAt + 8) == 0x000000FF;
}

} // namespace

TBmpImage DecodeBmp(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < FileHeaderSize + InfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        RaiseInvalidBitmap("the data is not a BMP file");
    const uint32_t pixelOffset = ReadU32(bytes + 10);
    const uint32_t headerSize = ReadU32(bytes + 14);
    const auto width = static_cast<int32_t>(ReadU32(bytes + 18));
    const auto storedHeight = static_cast<int32_t>(ReadU32(bytes + 22));
    const uint16_t planes = ReadU16(bytes + 26);
    const uint16_t bitsPerPixel = ReadU16(bytes + 28);
    const uint32_t compression = ReadU32(bytes + 30);
    // The subtraction cannot wrap, since size is already known to be at least 54. Headers longer
    // than 40 bytes are accepted and their extra fields left unread.
    if (headerSize < InfoHeaderSize || headerSize > size - FileHeaderSize || planes != 1)
        RaiseInvalidBitmap("the header is damaged");
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        RaiseInvalidBitmap(IntToStr(bitsPerPixel) + " bits per pixel are not supported (only 24 and 32)");
    const bool standardLayout = compression == CompressionNone || (compression == CompressionBitFields &&
                                                                   bitsPerPixel == 32 && HasStandardMasks(bytes, size));
    if (!standardLayout)
        RaiseInvalidBitmap("compressed or channel-masked bitmaps are not supported");
    // Widened before the sign is turned, because -2147483648 has no positive counterpart in 32
    // bits.
    const int64_t height = storedHeight < 0 ? -static_cast<int64_t>(storedHeight) : storedHeight;
    if (width <= 0 || height == 0 || width > MaxBmpSide || height > MaxBmpSide)
        RaiseInvalidBitmap("the size " + IntToStr(width) + " x " + IntToStr(storedHeight) + " is not valid");
    const uint64_t stride = RowStride(static_cast<uint64_t>(width), bitsPerPixel);
    // The offset is compared with size before it is subtracted, so the remainder cannot wrap. With
    // both sides at most 32768 the product is at most 131072 * 32768, which fits in 64 bits.
    if (pixelOffset < FileHeaderSize + headerSize || pixelOffset > size ||
        stride * static_cast<uint64_t>(height) > size - pixelOffset)
        RaiseInvalidBitmap("the pixel data is incomplete");

    TBmpImage image;
    image.Header = TBmpHeader{width, static_cast<int>(height), bitsPerPixel, storedHeight < 0};
    image.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const int rows = image.Header.Height;
    for (int y = 0; y < rows; ++y) {
        // In a bottom-up file of 3 rows, picture row 0 is stored row 2.
        const int storedRow = image.Header.TopDown ? y : rows - 1 - y;
        const unsigned char* source = bytes + pixelOffset + stride * static_cast<uint64_t>(storedRow);
        uint32_t* target = image.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (bitsPerPixel == 32) {
            // A stored 32-bit pixel has the same byte order as a uint32_t in memory here, and such
            // rows have no padding, so a row is copied whole.
            std::memcpy(target, source, static_cast<size_t>(width) * 4);
        } else {
            // The fourth byte stays 0. Padding at the row's end needs no skipping, as source is
            // worked out anew for each row.
            for (int x = 0; x < width; ++x, source += 3)
                target[x] = static_cast<uint32_t>(source[0]) | static_cast<uint32_t>(source[1]) << 8 |
                            static_cast<uint32_t>(source[2]) << 16;
        }
    }
    return image;
}

std::vector<unsigned char> EncodeBmp(int width, int height, const uint32_t* pixels, int bitsPerPixel) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw Exception("Bitmaps are saved with 24 or 32 bits per pixel, not " + IntToStr(bitsPerPixel));
    const auto bits = static_cast<unsigned>(bitsPerPixel);
    // Width and height are not checked here: the caller must pass non-negative ones and width x
    // height pixels.
    const size_t stride = static_cast<size_t>(RowStride(static_cast<uint64_t>(width), bits));
    const size_t pixelOffset = FileHeaderSize + InfoHeaderSize;
    const size_t imageSize = stride * static_cast<size_t>(height);
    // The zero fill supplies the row padding and the header fields not written below.
    std::vector<unsigned char> file(pixelOffset + imageSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, 2, static_cast<uint32_t>(file.size()));
    PutU32(file, 10, static_cast<uint32_t>(pixelOffset));
    PutU32(file, 14, static_cast<uint32_t>(InfoHeaderSize));
    PutU32(file, 18, static_cast<uint32_t>(width));
    PutU32(file, 22, static_cast<uint32_t>(height));
    PutU16(file, 26, 1);
    PutU16(file, 28, static_cast<uint16_t>(bits));
    PutU32(file, 30, CompressionNone);
    PutU32(file, 34, static_cast<uint32_t>(imageSize));
    for (int y = 0; y < height; ++y) {
        const uint32_t* source = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        // The positive height in the header announces bottom-up rows, so picture row 0 goes to the
        // last stored place.
        unsigned char* target = file.data() + pixelOffset + stride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = source[x];
            // Lowest byte first: blue, green, red, and the fourth byte only at 32 bits.
            for (unsigned byte = 0; byte < bits / 8; ++byte)
                *target++ = static_cast<unsigned char>(pixel >> (8 * byte));
        }
    }
    return file;
}

} // namespace vcl
