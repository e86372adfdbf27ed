// The ring blend over a captured background, and the forms of a circle's title.
#include "setupctrls/RingBlend.h"
#include "setupctrls/TitleText.h"

#include "vcl/Pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

using namespace vcl;
using namespace setupctrls;

namespace {

// Mid-grey with a fourth byte that the blend must keep (or clear where the hot ring folds through white).
constexpr uint32_t GreyWithMark = 0x5A808080;

void Fill(TBitmap& bitmap, uint32_t pixel) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.ScanLine(y)[x] = pixel;
}

std::string Describe(uint32_t pixel) {
    char text[48];
    snprintf(text, sizeof text, "red %u green %u blue %u fourth %u", (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF,
             pixel & 0xFF, pixel >> 24);
    return text;
}

uint32_t Pixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t fourth) {
    return static_cast<uint32_t>(fourth) << 24 | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           blue;
}

TEST(RingBlend, SixtyFiveSquareOverMidGrey) {
    struct Look {
        const char* name;
        bool hot;
        TColor colour;
        float intensity;
    };
    const Look settingsNormal{"settings normal", false, clYellow, 0.5f};
    const Look settingsLit{"settings lit", false, clYellow, 0.75f};
    const Look settingsHot{"settings hot", true, clYellow, 1.0f};
    const Look optionsNormal{"options normal", false, clBlue, 0.25f};
    const struct {
        Look look;
        int x, y;
        uint32_t expected;
    } cases[] = {
        // The inner disc is tinted with weight 0.16.
        {settingsNormal, 32, 32, Pixel(138, 138, 118, 0x5A)},
        {settingsLit, 32, 32, Pixel(143, 143, 113, 0x5A)},
        {settingsHot, 32, 32, Pixel(148, 148, 108, 0x5A)},
        {optionsNormal, 32, 32, Pixel(123, 123, 133, 0x5A)},
        // r = 0.875 exactly: red and green lie halfway between 191 and 192, and the tie goes to 192.
        {settingsNormal, 4, 32, Pixel(192, 192, 64, 0x5A)},
        // The middle of the hot ring folds through white and clears the fourth byte.
        {settingsHot, 4, 32, Pixel(255, 255, 255, 0)},
        // The edge of the folded band: doubled weight exactly 1, pure colour.
        {settingsHot, 62, 32, Pixel(255, 255, 0, 0x5A)},
        // On the ellipse (d exactly 1) and outside it the background stays.
        {settingsHot, 0, 32, GreyWithMark},
        {settingsNormal, 64, 32, GreyWithMark},
        {settingsLit, 0, 0, GreyWithMark},
        {settingsHot, 64, 0, GreyWithMark},
        {settingsNormal, 0, 64, GreyWithMark},
        {optionsNormal, 64, 64, GreyWithMark},
    };
    for (const auto& c : cases) {
        TBitmap bitmap(65, 65);
        Fill(bitmap, GreyWithMark);
        BlendRing(bitmap, c.look.hot, c.look.colour, c.look.intensity);
        EXPECT_EQ(Describe(bitmap.ScanLine(c.y)[c.x]), Describe(c.expected))
            << c.look.name << " at (" << c.x << ", " << c.y << ")";
    }
}

// The inner disc holds every pixel with d below 0.5929 itself. In a 60 x 124 circle the pixels (7, 68) and (52, 68)
// have d equal to the float nearest 0.5929, which lies just below it: they belong to the disc, whose weight the hot
// look does not double, and look like its centre rather than like the ring's doubled edge.
TEST(RingBlend, TheInnerDiscEndsAtTheExactSquareOfItsRadius) {
    TBitmap bitmap(60, 124);
    Fill(bitmap, GreyWithMark);
    BlendRing(bitmap, true, clYellow, 1.0f);
    const uint32_t disc = Pixel(148, 148, 108, 0x5A);
    EXPECT_EQ(Describe(bitmap.ScanLine(62)[30]), Describe(disc)) << "the centre";
    for (int x : {7, 52})
        EXPECT_EQ(Describe(bitmap.ScanLine(68)[x]), Describe(disc)) << "at (" << x << ", 68)";
    EXPECT_NE(Describe(bitmap.ScanLine(68)[6]), Describe(disc)) << "at (6, 68), in the ring";
}

TEST(RingBlend, TiesGoToTheEvenInteger) {
    EXPECT_EQ(BlendChannel(125, 0, 0.5f, 0.5f), 62);
    EXPECT_EQ(BlendChannel(128, 255, 0.5f, 0.5f), 192);
    EXPECT_EQ(BlendChannel(127, 0, 0.5f, 0.5f), 64);
}

TEST(RingBlend, ANonSquareControlGetsTheInscribedEllipse) {
    // Full strength shows the ring's weight directly: blue drops from 128 towards 0 where the yellow ring is.
    TBitmap bitmap(100, 40);
    Fill(bitmap, GreyWithMark);
    BlendRing(bitmap, false, clYellow, 1.0f);
    auto blue = [&](int x, int y) { return bitmap.ScanLine(y)[x] & 0xFF; };
    // The ring's strongest band lies near both ends of each axis, not on a circle of one radius.
    EXPECT_LT(blue(6, 20), 40u) << "near the left end of the horizontal axis";
    EXPECT_LT(blue(93, 20), 40u) << "near the right end of the horizontal axis";
    EXPECT_LT(blue(50, 2), 40u) << "near the top of the vertical axis";
    EXPECT_LT(blue(50, 37), 40u) << "near the bottom of the vertical axis";
    // Outside the inscribed ellipse, even close to the middle of the long side, the background stays.
    EXPECT_EQ(bitmap.ScanLine(0)[50], GreyWithMark);
    EXPECT_EQ(bitmap.ScanLine(2)[25], GreyWithMark);
    EXPECT_EQ(bitmap.ScanLine(20)[0], GreyWithMark);
    EXPECT_EQ(bitmap.ScanLine(39)[99], GreyWithMark);
}

TEST(RingBlend, ABitmapOnePixelWideOrHighHasNoRing) {
    for (auto size : {std::pair{1, 10}, std::pair{10, 1}, std::pair{1, 1}}) {
        TBitmap bitmap(size.first, size.second);
        Fill(bitmap, GreyWithMark);
        BlendRing(bitmap, true, clYellow, 1.0f);
        for (int y = 0; y < size.second; ++y)
            for (int x = 0; x < size.first; ++x)
                EXPECT_EQ(bitmap.ScanLine(y)[x], GreyWithMark) << size.first << "x" << size.second;
    }
}

TEST(TitleText, CaptionAndIdentifierForms) {
    const struct {
        const char* title;
        const char* caption;
        const char* ident;
    } cases[] = {
        {"&USB Connector", "USB Connector", "USBConnector"},
        {"Power Selection Jumper", "Power Selection Jumper", "PowerSelectionJumper"},
        {"LED", "LED", "LED"},
        {"", "", ""},
        {"12 V_in-3 &&", "12 V_in-3 ", "V_in3"},
        {"_a b", "_a b", "_ab"},
        {"2.5 / 4", "2.5 / 4", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripAmpersands(c.title), c.caption) << c.title;
        EXPECT_EQ(TitleToIdent(c.title), c.ident) << c.title;
    }
}

} // namespace
