// The BMP file format as plain data: files decoded to header and pixels, pixels encoded to files, damaged files
// refused with the reason.
#include "BmpBytes.h"

#include "vcl/BmpFormat.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace vcl;
using bmptest::Bytes;
using bmptest::MakeBmp;
using bmptest::Put16;
using bmptest::Put32;

namespace {

// Every pixel different, the fourth byte included.
uint32_t PixelAt(int x, int y) {
    // The channels depend on x and y in different ways, so swapped rows, columns or channels show
    // up as wrong values. PixelAt(1, 1) has the bytes 11, 48, 60 and 112, which makes 0x0B303C70.
    return static_cast<uint32_t>((x * 7 + y * 3 + 1) & 0xFF) << 24 | static_cast<uint32_t>((x * 37 + 11) & 0xFF) << 16 |
           static_cast<uint32_t>((y * 53 + 7) & 0xFF) << 8 | static_cast<uint32_t>((x * y * 13 + 99) & 0xFF);
}

// What a file of this depth keeps of a pixel: a 24-bit file has no fourth byte.
uint32_t Kept(uint32_t pixel, int bitsPerPixel) {
    return bitsPerPixel == 32 ? pixel : pixel & 0x00FFFFFF;
}

TEST(BmpFormat, DecodesUncompressedFilesTopRowFirst) {
    for (const bmptest::BmpShape& c : bmptest::ValidBmpShapes()) {
        SCOPED_TRACE(c.name);
        const Bytes file = MakeBmp(c.width, c.height, c.bits, c.topDown, PixelAt);
        const TBmpImage image = DecodeBmp(file.data(), file.size());
        EXPECT_EQ(image.Header.Width, c.width);
        EXPECT_EQ(image.Header.Height, c.height);
        EXPECT_EQ(image.Header.BitsPerPixel, c.bits);
        EXPECT_EQ(image.Header.TopDown, c.topDown);
        // An ASSERT, since the loop below indexes the pixels on the strength of this size.
        ASSERT_EQ(image.Pixels.size(), static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
        // The expected order is the same for both kinds of file: the pixel at (x, y) is at y *
        // width + x, with y counted from the top even when the file stores the bottom row first.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(image.Pixels[static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)],
                          Kept(PixelAt(x, y), c.bits))
                    << "at " << x << ", " << y;
    }
}

// A 32-bit file that names its channels by masks, stored after the 40-byte header.
Bytes WithMasks(uint32_t red, uint32_t green, uint32_t blue) {
    // Takes a plain file apart at byte 54, where its pixels start, and puts three masks of 4 bytes
    // between the headers and the pixels, which then start at 66.
    const Bytes plain = MakeBmp(2, 2, 32, false, PixelAt);
    Bytes file(plain.begin(), plain.begin() + 54);
    file.resize(66);
    Put32(file, 54, red);
    Put32(file, 58, green);
    Put32(file, 62, blue);
    file.insert(file.end(), plain.begin() + 54, plain.end());
    // The fields that the insertion made wrong are rewritten: the file size at 2 and the start of
    // the pixels at 10. The compression field at 30 becomes 3, which says that masks are present.
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    Put32(file, 10, 66);
    Put32(file, 30, 3);
    return file;
}

TEST(BmpFormat, ChannelMasksAreAcceptedOnlyInTheStandardLayout) {
    const Bytes standard = WithMasks(0x00FF0000, 0x0000FF00, 0x000000FF);
    const TBmpImage image = DecodeBmp(standard.data(), standard.size());
    ASSERT_EQ(image.Pixels.size(), 4u);
    // Index 3 is row 1, column 1 of the 2 x 2 picture. A decoder that took the masks for pixels
    // would be off by 12 bytes here.
    EXPECT_EQ(image.Pixels[3], PixelAt(1, 1));
    // Red and blue exchanged: the decoder refuses such a file rather than reordering its channels.
    const Bytes swapped = WithMasks(0x000000FF, 0x0000FF00, 0x00FF0000);
    EXPECT_THROW(DecodeBmp(swapped.data(), swapped.size()), Exception);
}

TEST(BmpFormat, RefusesDamagedAndUnsupportedFilesWithTheReason) {
    // 78 bytes long: 54 of headers and two rows of 12. Every case below except the empty one
    // starts from a copy of it with one thing changed, so the reason reported can be traced to
    // that change.
    const Bytes good = MakeBmp(3, 2, 24, false, PixelAt);
    auto with32 = [&good](size_t at, uint32_t value) {
        Bytes b = good;
        Put32(b, at, value);
        return b;
    };
    auto with16 = [&good](size_t at, uint16_t value) {
        Bytes b = good;
        Put16(b, at, value);
        return b;
    };
    auto cut = [&good](size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };
    const Bytes masked24 = with32(30, 3);
    // The offsets name header fields: 10 the start of the pixels, 14 the header size, 18 the
    // width, 22 the height, 26 the planes, 28 the bits per pixel and 30 the compression. Several
    // cases sit right at a limit: 53 bytes is one short of the headers, 32769 one above the
    // largest side, and a pixel start of 79 one past the end.
    const struct {
        const char* name;
        Bytes data;
        const char* reason;
    } cases[] = {
        {"no data", Bytes{}, "not a BMP file"},
        {"bad magic",
         [&] {
             Bytes b = good;
             b[1] = 'A';
             return b;
         }(),
         "not a BMP file"},
        {"too short for the headers", cut(53), "not a BMP file"},
        {"header size below 40", with32(14, 12), "header is damaged"},
        {"header larger than the file", with32(14, 4096), "header is damaged"},
        {"two planes", with16(26, 2), "header is damaged"},
        {"8 bits per pixel", with16(28, 8), "8 bits per pixel are not supported"},
        {"16 bits per pixel", with16(28, 16), "16 bits per pixel are not supported"},
        {"run-length compressed", with32(30, 1), "compressed or channel-masked"},
        {"masks on a 24-bit file", masked24, "compressed or channel-masked"},
        {"zero width", with32(18, 0), "the size 0 x 2"},
        {"negative width", with32(18, static_cast<uint32_t>(-3)), "the size -3 x 2"},
        {"zero height", with32(22, 0), "the size 3 x 0"},
        {"oversize width", with32(18, MaxBmpSide + 1), "the size 32769 x 2"},
        {"oversize height, top-down", with32(22, static_cast<uint32_t>(-(MaxBmpSide + 1))), "the size 3 x -32769"},
        {"pixels said to start inside the header", with32(10, 40), "incomplete"},
        {"pixels said to start past the end", with32(10, static_cast<uint32_t>(good.size() + 1)), "incomplete"},
        {"truncated by one byte", cut(good.size() - 1), "incomplete"},
        {"header only", cut(54), "incomplete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeBmp(c.data.data(), c.data.size());
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so this checks the
            // prefix of the message; the reason may stand anywhere after it.
            EXPECT_EQ(message.rfind("Bitmap image is not valid: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
    // A null pointer is refused even when the size claims 100 bytes.
    EXPECT_THROW(DecodeBmp(nullptr, 100), Exception);
}

TEST(BmpFormat, EncodesBottomUpFilesThatDecodeToTheSamePixels) {
    // The widths cover rows with and without padding at 24 bits: 5 pixels take 15 bytes and are
    // padded to 16, while 4 pixels take exactly 12.
    const struct { int width, height, bits; } cases[] = {{5, 3, 24}, {5, 3, 32}, {1, 1, 24}, {4, 2, 24}, {7, 1, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.bits) +
                     " bits");
        // Handed to the encoder top row first, the same order in which DecodeBmp returns them.
        std::vector<uint32_t> pixels;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                pixels.push_back(PixelAt(x, y));
        const Bytes file = EncodeBmp(c.width, c.height, pixels.data(), c.bits);
        // Byte for byte what the independent writer makes: the headers, padded rows, the bottom row stored first; the
        // encoder also fills in the size of the pixel data.
        Bytes expected = MakeBmp(c.width, c.height, c.bits, false, PixelAt);
        // MakeBmp leaves the field at 34 zero. For 5 x 3 at 24 bits it becomes 3 rows of 16 bytes,
        // 48.
        Put32(expected, 34, static_cast<uint32_t>(expected.size() - 54));
        EXPECT_EQ(file, expected);
        const TBmpImage image = DecodeBmp(file.data(), file.size());
        EXPECT_FALSE(image.Header.TopDown);
        EXPECT_EQ(image.Header.BitsPerPixel, c.bits);
        // The top byte survives only at 32 bits, so the source pixels are reduced by Kept before
        // comparing.
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(image.Pixels[i], Kept(pixels[i], c.bits)) << "pixel " << i;
    }
    const uint32_t pixel = 0;
    // Size and pixel are valid, which leaves the depth of 16 as the only ground for refusal.
    EXPECT_THROW(EncodeBmp(1, 1, &pixel, 16), Exception);
}

} // namespace
