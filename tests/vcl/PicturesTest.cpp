// Bitmaps, JPEG images and the picture container: real libjpeg data, pixels written and read back through GDI.
#include "BmpBytes.h"

#include "vcl/Jpeg.h"
#include "vcl/Pictures.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

using namespace vcl;

namespace {

using Bytes = std::vector<unsigned char>;

// The channels are ints and not bytes, so the differences taken in Near can go negative before
// std::abs.
struct Rgb {
    int R, G, B;
};

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.R) + ", " + std::to_string(c.G) + ", " + std::to_string(c.B) + ")";
}

// Reads a pixel laid out as 0x00RRGGBB and ignores the top byte. For example, 0x00112233 gives
// (17, 34, 51).
Rgb PixelOf(const TBitmap& bitmap, int x, int y) {
    const uint32_t p = bitmap.ScanLine(y)[x];
    return Rgb{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

// The inverse of PixelOf, with the top byte left at zero. Channels must lie in 0 to 255, as a
// larger value would spill into its neighbour.
uint32_t PixelValue(Rgb c) {
    return static_cast<uint32_t>(c.R) << 16 | static_cast<uint32_t>(c.G) << 8 | static_cast<uint32_t>(c.B);
}

// RGB() puts red in the low byte, the reverse of a ScanLine pixel: (1, 2, 3) becomes 0x030201 here
// but 0x010203 in PixelValue. The two must not be swapped.
TColor ColorOf(Rgb c) {
    return static_cast<TColor>(RGB(c.R, c.G, c.B));
}

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance) {
    // The limit applies to each channel separately and includes the tolerance itself, so a
    // tolerance of 0 demands an exact match.
    if (std::abs(actual.R - expected.R) <= tolerance && std::abs(actual.G - expected.G) <= tolerance &&
        std::abs(actual.B - expected.B) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Describe(actual) << ", expected " << Describe(expected)
                                         << " within " << tolerance;
}

// Four flat quadrants whose edges fall on 16-pixel boundaries, so that 2x2 chroma subsampling keeps them clean.
constexpr int PhotoWidth = 64;
constexpr int PhotoHeight = 32;
const Rgb QuadrantColours[4] = {{200, 30, 30}, {30, 170, 40}, {40, 50, 200}, {230, 220, 60}};

Rgb PhotoColourAt(int x, int y) {
    // The lower half adds 2 and the right half adds 1. Point (48, 8) gives 0 + 1, the green entry;
    // (16, 24) gives 2 + 0, the blue one. QuadrantCentres must keep this same order.
    return QuadrantColours[(y >= PhotoHeight / 2 ? 2 : 0) + (x >= PhotoWidth / 2)];
}

// Centres of the quadrants, away from the colour edges.
const int QuadrantCentres[4][2] = {{16, 8}, {48, 8}, {16, 24}, {48, 24}};

// libjpeg, 2x2 chroma subsampling; progressive when asked.
Bytes EncodeJpeg(bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the compressor is created, because creation can
    // already report errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself and updates both variables, which
    // must therefore outlive the compression.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = PhotoWidth;
    info.image_height = PhotoHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Derives the component table and the other parameters from in_color_space, so the colour
    // space must be set before this call and any changes to the defaults after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // Component 0 is the luma channel. Sampling it at 2 x 2 while the chroma components stay at 1
    // x 1 halves the colour resolution in both directions.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    // The scan script is built from the component settings, so it comes after them and before
    // compression starts.
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(PhotoWidth * 3);
    // jpeg_write_scanlines advances next_scanline, which serves both as the row to colour and as
    // the loop's end condition.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < PhotoWidth; ++x) {
            const Rgb c = PhotoColourAt(x, static_cast<int>(info.next_scanline));
            row[x * 3] = static_cast<unsigned char>(c.R);
            row[x * 3 + 1] = static_cast<unsigned char>(c.G);
            row[x * 3 + 2] = static_cast<unsigned char>(c.B);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the remaining output and settles buffer and size, so the copy into data
    // may not be taken earlier.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes data(buffer, buffer + size);
    // Destroying the compressor does not release the memory destination's buffer; it came from
    // malloc and belongs to the caller.
    std::free(buffer);
    return data;
}

// Offset of the first marker 0xFF <code>, or npos.
size_t FindMarker(const Bytes& data, unsigned char code) {
    // Comparing i + 1 with the size keeps empty input from wrapping below zero. Inside JPEG scan
    // data a literal 0xFF is followed by a stuffed zero, so compressed pixels cannot pass for one
    // of the markers searched here.
    for (size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] == 0xFF && data[i + 1] == code)
            return i;
    return std::string::npos;
}

// The factors differ per channel, so swapped rows, columns or channels show up as wrong colours.
// The mask wraps large values: x = 7 gives 7 * 37 + 11 = 270, which becomes red 14.
Rgb BmpColourAt(int x, int y) {
    return Rgb{(x * 37 + 11) & 0xFF, (y * 53 + 7) & 0xFF, (x * y * 13 + 99) & 0xFF};
}

// The callback gives the helper colours as 0x00RRGGBB, from the same function the tests later
// compare the loaded pixels with.
Bytes MakeBmp(int width, int height, int bitsPerPixel, bool topDown) {
    return bmptest::MakeBmp(width, height, bitsPerPixel, topDown,
                            [](int x, int y) { return PixelValue(BmpColourAt(x, y)); });
}

// A file in the temporary folder, removed when the test ends.
class TempFile {
public:
    // Builds the name without creating the file. The process id keeps test programs running at the
    // same time apart, and the given name comes last so that its extension survives.
    explicit TempFile(const std::string& name) {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        FPath = std::string(folder) + "vcl_pictures_" + std::to_string(GetCurrentProcessId()) + "_" + name;
    }
    // If nothing was ever written to the path, the delete simply fails and its result is ignored.
    ~TempFile() { DeleteFileA(FPath.c_str()); }
    // A copy would hold the same path, and whichever object died first would delete the file under
    // the other.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return FPath; }
    void Write(const Bytes& data) const {
        FILE* f = std::fopen(FPath.c_str(), "wb");
        // A fatal assertion returns from Write alone; the calling test carries on after it.
        ASSERT_NE(f, nullptr);
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }

private:
    std::string FPath;
};

// The size assertions come first so that a wrong size ends the helper before any pixel is read
// outside the bitmap. They leave the helper but not the calling test.
void ExpectPhoto(const TBitmap& bitmap, int tolerance) {
    ASSERT_EQ(bitmap.Width(), PhotoWidth);
    ASSERT_EQ(bitmap.Height(), PhotoHeight);
    for (int q = 0; q < 4; ++q) {
        const int x = QuadrantCentres[q][0], y = QuadrantCentres[q][1];
        EXPECT_TRUE(Near(PixelOf(bitmap, x, y), QuadrantColours[q], tolerance)) << "at " << x << ", " << y;
    }
}

} // namespace

TEST(JpegImage, DecodesBaselineAndProgressiveWithSubsampledColour) {
    const struct {
        const char* name;
        bool progressive;
    } cases[] = {{"baseline", false}, {"progressive", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes data = EncodeJpeg(c.progressive);
        // A progressive JPEG starts its frame with marker 0xC2 and a baseline one with 0xC0. This
        // check makes sure both decoding paths really get exercised.
        ASSERT_EQ(FindMarker(data, 0xC2) != std::string::npos, c.progressive) << "encoded the wrong kind";

        TJPEGImage jpeg;
        jpeg.LoadFromMemory(data.data(), data.size());
        EXPECT_STREQ(jpeg.ClassName(), "TJPEGImage");
        // The encoded bytes are expected back unchanged, alongside the decoded pixels.
        EXPECT_EQ(jpeg.Data(), data);
        EXPECT_EQ(jpeg.Bitmap().ScanLine(3)[3] >> 24, 0u) << "the fourth byte is clear, as after GDI drawing";

        // Through the drawing path, into another bitmap's canvas.
        TBitmap target(PhotoWidth, PhotoHeight);
        target.Canvas().Draw(0, 0, &jpeg);
        // JPEG is lossy, so a difference of up to 10 per channel is accepted at the quadrant
        // centres.
        ExpectPhoto(target, 10);
    }
}

TEST(JpegImage, DamagedDataRaisesAndKeepsThePreviousImage) {
    const Bytes good = EncodeJpeg(false);
    const Bytes goodProgressive = EncodeJpeg(true);
    Bytes zeroHeight = good;
    const size_t frame = FindMarker(zeroHeight, 0xC0);
    ASSERT_NE(frame, std::string::npos);
    // The frame header holds the marker in 2 bytes, the length in 2 and the precision in 1, so the
    // height occupies offsets 5 and 6. Both bytes are cleared to make it zero.
    zeroHeight[frame + 5] = zeroHeight[frame + 6] = 0;
    // Cut halfway between the first start of scan and the end: headers complete, image data missing.
    auto cutInScans = [](const Bytes& data) {
        // With the scan at offset 600 of 1000 bytes, for example, the cut keeps 600 + 400 / 2 =
        // 800 bytes.
        const size_t scan = FindMarker(data, 0xDA);
        return Bytes(data.begin(), data.begin() + static_cast<long>(scan + (data.size() - scan) / 2));
    };

    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"no data", Bytes{}},
        {"cut in the headers", Bytes(good.begin(), good.begin() + static_cast<long>(FindMarker(good, 0xDA)))},
        {"baseline cut in the scan", cutInScans(good)},
        {"progressive cut in the scans", cutInScans(goodProgressive)},
        {"frame with zero height", zeroHeight},
    };
    // One object goes through all the cases, so each failed load has to leave it exactly as the
    // first good load did.
    TJPEGImage jpeg;
    jpeg.LoadFromMemory(good.data(), good.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            jpeg.LoadFromMemory(c.data.data(), c.data.size());
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // Searching backwards from position 0 can match only at the start, so this tests the
            // message's prefix.
            EXPECT_EQ(std::string(e.what()).rfind("JPEG image is not valid: ", 0), 0u) << e.what();
        }
        EXPECT_EQ(jpeg.Data(), good);
        ExpectPhoto(jpeg.Bitmap(), 10);
    }
    // After all the failures the object must still accept a new image, here of the other kind.
    jpeg.LoadFromMemory(goodProgressive.data(), goodProgressive.size());
    EXPECT_EQ(jpeg.Data(), goodProgressive);
}

TEST(JpegImage, CloneCopiesDataPixelsAndTransparency) {
    const Bytes data = EncodeJpeg(true);
    TJPEGImage jpeg;
    jpeg.LoadFromMemory(data.data(), data.size());
    jpeg.SetTransparent(true);
    std::unique_ptr<TGraphic> copy = jpeg.Clone();
    ASSERT_STREQ(copy->ClassName(), "TJPEGImage");
    // The cast is unchecked and relies on the class name asserted just above.
    const auto& clone = static_cast<const TJPEGImage&>(*copy);
    EXPECT_EQ(clone.Data(), data);
    EXPECT_TRUE(clone.Transparent());
    ExpectPhoto(clone.Bitmap(), 10);
}

TEST(Bitmap, ScanLineAndCanvasSeeTheSamePixels) {
    TBitmap bitmap(5, 3);
    EXPECT_STREQ(bitmap.ClassName(), "TBitmap");
    bitmap.ScanLine(0)[0] = 0x00010203;
    bitmap.ScanLine(1)[2] = 0x00112233;
    EXPECT_EQ(bitmap.Canvas().GetPixel(0, 0), static_cast<TColor>(RGB(0x01, 0x02, 0x03)));
    EXPECT_EQ(bitmap.Canvas().GetPixel(2, 1), static_cast<TColor>(RGB(0x11, 0x22, 0x33)));

    bitmap.Canvas().SetPixel(4, 2, static_cast<TColor>(RGB(0xAA, 0xBB, 0xCC)));
    // The top byte is masked out because a pixel drawn through GDI is compared by its colour
    // alone.
    EXPECT_EQ(bitmap.ScanLine(2)[4] & 0xFFFFFF, 0xAABBCCu);

    bitmap.Canvas().Brush.Color = static_cast<TColor>(RGB(9, 8, 7));
    // The right and bottom edges are exclusive: the fill covers columns 1 and 2 of rows 0 and 1,
    // so column 3 must keep its initial zero.
    bitmap.Canvas().FillRect(TRect{1, 0, 3, 2});
    for (int y = 0; y < 2; ++y)
        for (int x = 1; x < 3; ++x)
            EXPECT_EQ(bitmap.ScanLine(y)[x] & 0xFFFFFF, 0x090807u) << x << ", " << y;
    EXPECT_EQ(bitmap.ScanLine(0)[3], 0u) << "right of the fill";
    EXPECT_EQ(bitmap.ScanLine(0)[0], 0x00010203u) << "outside the fill";
}

TEST(Bitmap, ScanLineOutsideTheRowsRaises) {
    TBitmap bitmap(4, 3);
    TBitmap empty;
    // Valid rows run from 0 to Height() - 1, so row 3 is the first one past a bitmap of three
    // rows, and an empty bitmap has no valid row at all.
    const struct {
        const char* name;
        TBitmap* bitmap;
        int row;
    } cases[] = {{"above", &bitmap, -1}, {"below", &bitmap, 3}, {"empty bitmap", &empty, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.bitmap->ScanLine(c.row), Exception);
    }
    EXPECT_NO_THROW(bitmap.ScanLine(2));
}

TEST(Bitmap, ResizingKeepsTheCommonPartAndTheCanvasDrawsOnTheNewPixels) {
    TBitmap bitmap(4, 4);
    bitmap.ScanLine(1)[1] = 0x00123456;
    bitmap.ScanLine(3)[3] = 0x00FFFFFF;
    // Wider and shorter at once: (1, 1) lies in the common part and survives, (3, 3) is cut off,
    // and (6, 1) is new.
    bitmap.SetSize(8, 2);
    EXPECT_EQ(bitmap.Width(), 8);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.ScanLine(1)[1], 0x00123456u);
    EXPECT_EQ(bitmap.ScanLine(1)[6], 0u) << "new pixels are black";

    // The canvas was not used before the resize here, but it must draw on the pixels that ScanLine
    // now returns.
    bitmap.Canvas().Brush.Color = clRed;
    bitmap.Canvas().FillRect(TRect{0, 0, 8, 2});
    EXPECT_EQ(bitmap.ScanLine(1)[7] & 0xFFFFFF, 0xFF0000u);
}

// A freed GDI handle no longer has an object type; handle values are not reused at once.
TEST(Bitmap, ResizingAndDestructionFreeTheirHandles) {
    auto bitmap = std::make_unique<TBitmap>(2, 2);
    // The memory DC is fetched once and must be the same live object after all the resizes, while
    // the bitmap handle is replaced by each of them.
    const HDC dc = bitmap->Canvas().Handle();
    HBITMAP previous = bitmap->Handle();
    // The 0 x 3 step takes the bitmap through a size without pixels and back to one that has some.
    for (const auto& size : {std::pair{3, 3}, std::pair{0, 3}, std::pair{4, 1}}) {
        bitmap->SetSize(size.first, size.second);
        EXPECT_EQ(GetObjectType(previous), 0u) << "the DIB before " << size.first << " x " << size.second;
        previous = bitmap->Handle();
    }
    // Both handles must be alive here, otherwise the zero types after the reset would prove
    // nothing about the destructor.
    ASSERT_EQ(GetObjectType(previous), static_cast<DWORD>(OBJ_BITMAP));
    ASSERT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    bitmap.reset();
    EXPECT_EQ(GetObjectType(previous), 0u) << "the DIB";
    EXPECT_EQ(GetObjectType(dc), 0u) << "the memory DC";
}

TEST(Bitmap, DrawIntoAnotherBitmapClipsAtNegativeCoordinates) {
    // Source pixel (x, y) has a colour of its own; (2, 1) repeats the bottom-left colour, the transparent one.
    TBitmap source(4, 4);
    // For example, (3, 3) is (130, 130, 77) and the bottom-left pixel (0, 3) is (10, 130, 77). No
    // channel is below 10, so no source pixel can be mistaken for the background.
    auto sourceColour = [](int x, int y) { return Rgb{10 + x * 40, 10 + y * 40, 77}; };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.ScanLine(y)[x] = PixelValue(sourceColour(x, y));
    source.ScanLine(1)[2] = PixelValue(sourceColour(0, 3));
    const Rgb background{1, 2, 3};
    // Mirrors the change made to pixel (2, 1) above; the two must stay in step.
    auto colourAt = [&](int x, int y) { return x == 2 && y == 1 ? sourceColour(0, 3) : sourceColour(x, y); };

    // The source coordinates count only where drawn is true; elsewhere the background is expected
    // and they are left at zero.
    struct Expected {
        int x, y;
        bool drawn;
        int sourceX, sourceY;
    };
    // A destination starting at (-2, -1) puts source (2, 1) on target (0, 0), and its exclusive
    // right edge 2 leaves target (2, 0) untouched. In the stretched case the source column is (x +
    // 4) / 2 and the row (y + 2) / 2, so target (3, 5) shows source (3, 3). In the transparent
    // case target (0, 0) falls on the transparent colour and keeps the background.
    const struct {
        const char* name;
        TRect dest;
        bool transparent;
        std::vector<Expected> pixels;
    } cases[] = {
        {"same size",
         TRect{-2, -1, 2, 3},
         false,
         {{0, 0, true, 2, 1}, {1, 2, true, 3, 3}, {2, 0, false, 0, 0}, {0, 3, false, 0, 0}}},
        {"stretched twice",
         TRect{-4, -2, 4, 6},
         false,
         {{0, 0, true, 2, 1}, {1, 1, true, 2, 1}, {3, 5, true, 3, 3}, {2, 2, true, 3, 2}, {4, 0, false, 0, 0}}},
        {"transparent",
         TRect{-2, -1, 2, 3},
         true,
         {{0, 0, false, 0, 0}, {1, 0, true, 3, 1}, {1, 2, true, 3, 3}, {2, 0, false, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap target(8, 8);
        target.Canvas().Brush.Color = ColorOf(background);
        target.Canvas().FillRect(TRect{0, 0, 8, 8});
        // The source is shared by all the cases, so the flag is set in both directions and none
        // inherits it from the one before.
        source.SetTransparent(c.transparent);
        target.Canvas().StretchDraw(c.dest, &source);
        for (const Expected& e : c.pixels) {
            const Rgb want = e.drawn ? colourAt(e.sourceX, e.sourceY) : background;
            // Zero tolerance means that stretching has to repeat source pixels and may not blend
            // neighbours.
            EXPECT_TRUE(Near(PixelOf(target, e.x, e.y), want, 0)) << "at " << e.x << ", " << e.y;
        }
    }
}

TEST(Bitmap, LoadsUncompressedBmpFiles) {
    for (const bmptest::BmpShape& c : bmptest::ValidBmpShapes()) {
        SCOPED_TRACE(c.name);
        const Bytes file = MakeBmp(c.width, c.height, c.bits, c.topDown);
        // Starting from another size makes the load replace an existing image instead of filling
        // an empty bitmap.
        TBitmap bitmap(1, 1);
        bitmap.LoadFromMemory(file.data(), file.size());
        ASSERT_EQ(bitmap.Width(), c.width);
        ASSERT_EQ(bitmap.Height(), c.height);
        // Rows are counted from the top of the image whichever way the file stores them, so
        // top-down and bottom-up files are held to the same expectation.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_TRUE(Near(PixelOf(bitmap, x, y), BmpColourAt(x, y), 0)) << "at " << x << ", " << y;
        EXPECT_EQ(bitmap.Canvas().GetPixel(0, 0), ColorOf(BmpColourAt(0, 0))) << "top row through the canvas";
    }
}

TEST(Bitmap, DamagedBmpRaisesAndKeepsThePreviousPixels) {
    // A row of three 24-bit pixels takes 9 bytes, which BMP pads to 12. The last byte of the file
    // is thus padding, and cutting off even that must be refused.
    const Bytes good = MakeBmp(3, 2, 24, false);
    // Alters one byte of a fresh copy. BMP header fields are little-endian, so clearing the low
    // byte at 18 turns the width 3 into 0.
    auto changed = [&good](size_t at, unsigned char value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"wrong signature", changed(0, 'X')},
        {"8 bits per pixel", changed(28, 8)},
        {"run-length compressed", changed(30, 1)},
        {"zero width", changed(18, 0)},
        {"pixel data cut short", Bytes(good.begin(), good.end() - 1)},
        {"header only", Bytes(good.begin(), good.begin() + 54)},
        {"too short for a header", Bytes(good.begin(), good.begin() + 20)},
    };
    const Bytes previous = MakeBmp(2, 2, 32, false);
    TBitmap bitmap;
    // The earlier image is 2 x 2 with 32 bits, unlike the damaged 3 x 2 ones, so a load that half
    // succeeded would show in the width.
    bitmap.LoadFromMemory(previous.data(), previous.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(bitmap.LoadFromMemory(c.data.data(), c.data.size()), Exception);
        EXPECT_EQ(bitmap.Width(), 2);
        EXPECT_TRUE(Near(PixelOf(bitmap, 1, 1), BmpColourAt(1, 1), 0));
    }
}

TEST(Bitmap, SavedFilesLoadBackWithTheSamePixels) {
    // At 24 bits a row of five pixels needs 15 bytes and is padded to 16, so saving and loading
    // must agree on the padding.
    TBitmap original(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            original.ScanLine(y)[x] = PixelValue(BmpColourAt(x, y));
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        TempFile file("saved" + std::to_string(bits) + ".bmp");
        original.SaveToFile(file.Path(), bits);
        TBitmap loaded;
        loaded.LoadFromFile(file.Path());
        ASSERT_EQ(loaded.Width(), 5);
        ASSERT_EQ(loaded.Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_TRUE(Near(PixelOf(loaded, x, y), BmpColourAt(x, y), 0)) << "at " << x << ", " << y;
    }
    // The temporary lives until the end of the full expression, so its path stays valid during the
    // call. A depth of 16 bits must be refused.
    EXPECT_THROW(original.SaveToFile(TempFile("bad.bmp").Path(), 16), Exception);
}

TEST(Graphic, MissingFileOrResourceRaises) {
    TBitmap bitmap;
    try {
        bitmap.LoadFromFile("C:\\no such folder\\board.bmp");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // The message has to name the file somewhere; its exact wording is left open.
        EXPECT_NE(std::string(e.what()).find("board.bmp"), std::string::npos) << e.what();
    }
    TJPEGImage jpeg;
    // A null module name means the running test program, which is where the resource is looked up.
    EXPECT_THROW(jpeg.LoadFromResourceName(GetModuleHandleA(nullptr), "NO_SUCH_PHOTOGRAPH"), Exception);
    EXPECT_TRUE(jpeg.Empty());
}

TEST(Picture, NotifiesOnEveryChangeOfContent) {
    const Bytes jpegData = EncodeJpeg(false);
    const Bytes bmpData = MakeBmp(3, 2, 24, false);
    TPicture other;
    // Holds a bitmap of width 3, which tells it apart from the 64-pixel photo once it is assigned.
    other.LoadFromMemory("bmp", bmpData.data(), bmpData.size());

    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &picture);
        ++changes;
    };
    // The steps run in order on one picture, and each starts from the state the one before left;
    // reordering them changes the expected counts and widths. The cast to TBitmap on the held
    // graphic, for instance, is valid only after the assign step has replaced the JPEG. Resizing
    // the source to 9 x 9 after that leaves the width at 3, because the picture holds its own
    // copy.
    const struct {
        const char* name;
        std::function<void()> action;
        int notifications;
        int widthAfter;
    } steps[] = {
        {"load", [&] { picture.LoadFromMemory("jpg", jpegData.data(), jpegData.size()); }, 1, PhotoWidth},
        {"graphic made transparent", [&] { picture.Graphic()->SetTransparent(true); }, 1, PhotoWidth},
        {"same transparency again", [&] { picture.Graphic()->SetTransparent(true); }, 0, PhotoWidth},
        {"failed load", [&] { EXPECT_THROW(picture.LoadFromMemory("jpg", bmpData.data(), bmpData.size()), Exception); },
         0, PhotoWidth},
        {"assign", [&] { picture.Assign(other); }, 1, 3},
        {"source changed after assign", [&] { static_cast<TBitmap*>(other.Graphic())->SetSize(9, 9); }, 0, 3},
        {"held bitmap resized", [&] { static_cast<TBitmap*>(picture.Graphic())->SetSize(7, 2); }, 1, 7},
        {"emptied", [&] { picture.SetGraphic(nullptr); }, 1, 0},
        {"emptied again", [&] { picture.SetGraphic(nullptr); }, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Counting the difference per step keeps one wrong step from upsetting the counts of those
        // after it.
        const int before = changes;
        step.action();
        EXPECT_EQ(changes - before, step.notifications);
        EXPECT_EQ(picture.Width(), step.widthAfter);
    }
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Height(), 0);
}

TEST(Picture, AdoptHoldsTheGraphicItselfAndReportsItsChanges) {
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    auto bitmap = std::make_unique<TBitmap>(3, 2);
    // Kept to compare identities and to change the bitmap from outside once ownership has moved.
    // It must not be used after the picture lets the graphic go at Adopt(nullptr).
    TBitmap* held = bitmap.get();
    picture.Adopt(std::move(bitmap));
    EXPECT_EQ(picture.Graphic(), held);
    EXPECT_EQ(changes, 1);
    // The change is made directly on the bitmap, without going through the picture, and still has
    // to reach OnChange.
    held->SetSize(5, 5);
    EXPECT_EQ(changes, 2) << "changes of the held graphic are reported";
    EXPECT_EQ(picture.Width(), 5);
    picture.Adopt(nullptr);
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(changes, 3);
}

TEST(Picture, SetGraphicHoldsACopyOfTheSameKind) {
    const Bytes jpegData = EncodeJpeg(true);
    TJPEGImage jpeg;
    jpeg.LoadFromMemory(jpegData.data(), jpegData.size());
    TBitmap bitmap(3, 2);
    bitmap.ScanLine(1)[2] = 0x00ABCDEF;
    bitmap.SetTransparent(true);

    // The list type is spelled out because two different pointer types give the compiler no common
    // element type to deduce.
    for (TGraphic* source : std::initializer_list<TGraphic*>{&jpeg, &bitmap}) {
        SCOPED_TRACE(source->ClassName());
        TPicture picture;
        picture.SetGraphic(source);
        ASSERT_NE(picture.Graphic(), nullptr);
        EXPECT_NE(picture.Graphic(), source);
        EXPECT_STREQ(picture.Graphic()->ClassName(), source->ClassName());
        EXPECT_EQ(picture.Width(), source->Width());
        EXPECT_EQ(picture.Height(), source->Height());
        EXPECT_EQ(picture.Graphic()->Transparent(), source->Transparent());

        TBitmap drawnFromSource(source->Width(), source->Height());
        TBitmap drawnFromCopy(source->Width(), source->Height());
        // Transparency, already compared above, is switched off on both sides so that all pixels
        // are drawn. Otherwise those of the transparent colour would be left out and differences
        // there would stay hidden.
        source->SetTransparent(false);
        picture.Graphic()->SetTransparent(false);
        drawnFromSource.Canvas().Draw(0, 0, source);
        drawnFromCopy.Canvas().Draw(0, 0, picture.Graphic());
        for (int y = 0; y < source->Height(); ++y)
            for (int x = 0; x < source->Width(); ++x)
                ASSERT_EQ(drawnFromCopy.ScanLine(y)[x], drawnFromSource.ScanLine(y)[x]) << "at " << x << ", " << y;
    }

    TPicture picture;
    bitmap.ScanLine(0)[0] = 0x00010101;
    picture.SetGraphic(&bitmap);
    // Changing the source after the copy was taken tells a deep copy from shared pixels: the held
    // bitmap must still show 0x00010101.
    bitmap.ScanLine(0)[0] = 0x00020202;
    EXPECT_EQ(static_cast<TBitmap*>(picture.Graphic())->ScanLine(0)[0], 0x00010101u)
        << "the copy must not share the source's pixels";
}

TEST(Picture, LoadFromMemoryChoosesTheGraphicByKind) {
    const Bytes jpegData = EncodeJpeg(false);
    const Bytes bmpData = MakeBmp(3, 2, 24, false);
    // A kind may be an extension with or without its dot, in either case, or a class name. The
    // "png" entry carries valid BMP data, so a refusal shows that the kind decides and not the
    // content.
    const struct {
        const char* kind;
        const Bytes* data;
        const char* className; // nullptr: unknown kind
    } cases[] = {
        {"jpg", &jpegData, "TJPEGImage"},
        {".JPEG", &jpegData, "TJPEGImage"},
        {"TJPEGImage", &jpegData, "TJPEGImage"},
        {".bmp", &bmpData, "TBitmap"},
        {"BMP", &bmpData, "TBitmap"},
        {"TBitmap", &bmpData, "TBitmap"},
        {"png", &bmpData, nullptr},
        {"", &bmpData, nullptr},
    };
    const TBitmap previous(1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("kind \"") + c.kind + "\"");
        TPicture picture;
        // Gives the picture a graphic of width 1, so the refused kinds can be checked for leaving
        // it in place.
        picture.SetGraphic(&previous);
        if (c.className) {
            picture.LoadFromMemory(c.kind, c.data->data(), c.data->size());
            EXPECT_STREQ(picture.Graphic()->ClassName(), c.className);
        } else {
            EXPECT_THROW(picture.LoadFromMemory(c.kind, c.data->data(), c.data->size()), Exception);
            EXPECT_EQ(picture.Width(), 1) << "kept the previous graphic";
        }
    }
}

TEST(Picture, LoadFromFileChoosesTheGraphicByExtension) {
    const Bytes jpegData = EncodeJpeg(true);
    // The width 112 differs from the photo's 64, so the final width check also tells which data
    // was loaded.
    const Bytes bmpData = MakeBmp(112, 48, 24, false);
    const struct {
        const char* fileName;
        const Bytes* data;
        const char* className; // nullptr: unknown extension
        int width;
    } cases[] = {
        {"board.jpg", &jpegData, "TJPEGImage", PhotoWidth},
        {"board.JPEG", &jpegData, "TJPEGImage", PhotoWidth},
        {"polarity.bmp", &bmpData, "TBitmap", 112},
        {"polarity.gif", &bmpData, nullptr, 0},
        {"polarity", &bmpData, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        // The name from the table becomes the end of the temporary file's name, so its extension,
        // or the lack of one, is what LoadFromFile sees.
        TempFile file(c.fileName);
        file.Write(*c.data);
        TPicture picture;
        if (c.className) {
            picture.LoadFromFile(file.Path());
            EXPECT_STREQ(picture.Graphic()->ClassName(), c.className);
        } else {
            // The file exists and holds a valid bitmap, so the extension is the reason for the
            // refusal.
            EXPECT_THROW(picture.LoadFromFile(file.Path()), Exception);
            EXPECT_EQ(picture.Graphic(), nullptr);
        }
        // For the refused files this expects 0, the width of a picture without a graphic.
        EXPECT_EQ(picture.Width(), c.width);
    }
}
