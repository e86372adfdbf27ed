/*
 * Packs square canvases into one Windows icon, built wholly in memory before the output file is
 * opened. Each canvas is first encoded as a bitmap or, from 256 pixels up, as a PNG. The directory
 * that precedes the images needs their byte lengths and offsets, so encoding comes before it.
 * Failures in compression or writing surface as std::runtime_error.
 */
#include "ico_file.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as the icon and bitmap fields need: 0x1234 becomes 34 12. Bits above the lowest
// 16 are dropped.
void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// PNG stores its integers high byte first, unlike the icon around it.
void put32BigEndian(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// A DIB as icons hold it: header with twice the height (colour rows, then the AND mask), rows bottom-up, BGRA.
Bytes bitmapEntry(const Canvas& canvas) {
    const int n = canvas.size();
    const std::vector<uint8_t> rgba = canvas.rgba8();
    // One bit per pixel, each row padded to a multiple of four bytes: 20 pixels take 4 bytes, 40
    // take 8.
    const int maskStride = ((n + 31) / 32) * 4;
    Bytes out;
    put32(out, 40);
    put32(out, n);
    put32(out, 2 * n);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // uncompressed
    put32(out, static_cast<uint32_t>(n * n * 4 + maskStride * n));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int row = n - 1; row >= 0; --row)
        for (int column = 0; column < n; ++column) {
            const uint8_t* p = &rgba[(static_cast<size_t>(row) * n + column) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    for (int row = n - 1; row >= 0; --row) {
        Bytes mask(static_cast<size_t>(maskStride), 0);
        // Only fully transparent pixels set their mask bit, leftmost pixel in the highest bit:
        // column 10 sets 0x20 in byte 1. Partial transparency stays in the alpha byte alone.
        for (int column = 0; column < n; ++column)
            if (rgba[(static_cast<size_t>(row) * n + column) * 4 + 3] == 0)
                mask[static_cast<size_t>(column / 8)] |= static_cast<uint8_t>(0x80 >> (column % 8));
        out.insert(out.end(), mask.begin(), mask.end());
    }
    return out;
}

void pngChunk(Bytes& out, const char type[4], const Bytes& data) {
    // The length counts the data only, while the checksum below covers the type and the data.
    put32BigEndian(out, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32BigEndian(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

Bytes pngEntry(const Canvas& canvas) {
    const int n = canvas.size();
    const std::vector<uint8_t> rgba = canvas.rgba8();
    Bytes raw;
    for (int row = 0; row < n; ++row) {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), rgba.begin() + row * n * 4, rgba.begin() + (row + 1) * n * 4);
    }
    // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the real
    // length, to which the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress the 256-pixel image");
    packed.resize(packedSize);

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32BigEndian(header, static_cast<uint32_t>(n));
    put32BigEndian(header, static_cast<uint32_t>(n));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter set, no interlace
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", {});
    return out;
}

} // namespace

void writeIcoFile(const std::vector<Canvas>& sizes, const std::string& path) {
    std::vector<Bytes> images;
    for (const Canvas& canvas : sizes)
        images.push_back(canvas.size() >= 256 ? pngEntry(canvas) : bitmapEntry(canvas));

    Bytes out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, static_cast<uint32_t>(images.size()));
    // Image data starts after the 6-byte header and a 16-byte entry per image: with 8 images, at
    // 134. The images must be appended in the entries' order for the offsets to hold.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int n = sizes[i].size();
        out.push_back(static_cast<uint8_t>(n >= 256 ? 0 : n)); // 0 means 256
        out.push_back(static_cast<uint8_t>(n >= 256 ? 0 : n));
        out.push_back(0); // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const Bytes& image : images)
        out.insert(out.end(), image.begin(), image.end());

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing comes first in the condition so that the file is closed even after a short write; it
    // also reports buffered data that could not be flushed.
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + path);
}
