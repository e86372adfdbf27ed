/*
 * Builds the complete BMP in memory, headers first and pixel rows after them, then writes it to
 * disk in one call. The header fields are appended one by one, so the order and byte counts of
 * those calls are the file's layout.
 */
#include "bmp_file.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Appends the lowest `bytes` bytes of the value, lowest first, whatever the host's byte order:
// 3780 (0xEC4) in 4 bytes becomes C4 0E 00 00.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

void writeBmp24(const GreyImage& image, const std::string& path) {
    constexpr std::uint32_t headersSize = 14 + 40;
    // Rows are stored bottom row first, each padded to a whole number of 32-bit words.
    const std::uint32_t rowSize = (static_cast<std::uint32_t>(image.width) * 3 + 3) / 4 * 4;
    const std::uint32_t pixelsSize = rowSize * static_cast<std::uint32_t>(image.height);
    const std::uint32_t pixelsPerMetre = 3780; // 96 pixels per inch

    std::vector<std::uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    putLittleEndian(file, headersSize + pixelsSize, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, headersSize, 4);
    putLittleEndian(file, 40, 4);
    putLittleEndian(file, static_cast<std::uint32_t>(image.width), 4);
    // A positive height announces rows stored from the bottom up, so the pixel loop has to start
    // at the last row.
    putLittleEndian(file, static_cast<std::uint32_t>(image.height), 4);
    putLittleEndian(file, 1, 2);  // planes
    putLittleEndian(file, 24, 2); // bits per pixel
    putLittleEndian(file, 0, 4);  // no compression
    putLittleEndian(file, pixelsSize, 4);
    putLittleEndian(file, pixelsPerMetre, 4);
    putLittleEndian(file, pixelsPerMetre, 4);
    putLittleEndian(file, 0, 4); // no palette
    putLittleEndian(file, 0, 4);
    for (int y = image.height - 1; y >= 0; --y) {
        const size_t rowStart = file.size();
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t grey =
                image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
            file.insert(file.end(), {grey, grey, grey});
        }
        // Fills the row with zero bytes up to rowSize: 5 pixels take 15 bytes and get one more.
        file.resize(rowStart + rowSize, 0);
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Closing flushes buffered bytes, so a write that fails only then is still caught by the check
    // below.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
