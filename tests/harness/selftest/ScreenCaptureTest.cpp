/*
 * Paints a window in known colours and reads them back through the harness's captures, from the
 * client area and from the screen. The same probe points serve both, shifted by a 5 pixel margin
 * in the screen capture. The last test builds a capture from literal pixels to pin down the
 * channel order and the answer outside its bounds.
 */
#include "harness/ScreenCapture.h"

#include "harness/MessagePump.h"

#include "SolidWindow.h"

#include <gtest/gtest.h>

namespace {

// Distinct channels in each quadrant catch swapped colour bytes as well as flipped rows or columns.
const COLORREF Quadrants[4] = {RGB(200, 30, 10), RGB(10, 180, 40), RGB(20, 40, 220), RGB(250, 250, 0)};
const RECT WindowRect = {200, 150, 300, 230}; // 100 x 80

struct Probe {
    const char* name;
    int x, y; // client coordinates
    COLORREF expected;
};
// The halves of 100 x 80 meet between x 49 and 50 and between y 39 and 40, so the inner probes sit
// right at the seams and catch an error of one pixel.
const Probe Probes[] = {
    {"top-left corner", 0, 0, Quadrants[0]},       {"top-left inner", 49, 39, Quadrants[0]},
    {"top-right corner", 99, 0, Quadrants[1]},     {"top-right inner", 50, 39, Quadrants[1]},
    {"bottom-left corner", 0, 79, Quadrants[2]},   {"bottom-left inner", 49, 40, Quadrants[2]},
    {"bottom-right corner", 99, 79, Quadrants[3]},
};

TEST(ScreenCapture, ClientCaptureReadsWhatTheWindowDrew) {
    SolidWindow window(WindowRect, Quadrants);
    const harness::Capture capture = harness::CaptureClient(window.Handle());
    ASSERT_EQ(capture.Width(), 100);
    ASSERT_EQ(capture.Height(), 80);
    for (const Probe& probe : Probes) {
        SCOPED_TRACE(probe.name);
        EXPECT_EQ(capture.PixelAt(probe.x, probe.y), probe.expected);
    }
    // Also fails if this colour spills out of its quadrant, which the single probes could miss.
    EXPECT_EQ(capture.CountColor(Quadrants[3]), 50 * 40);
}

TEST(ScreenCapture, ScreenCaptureUsesScreenCoordinates) {
    SolidWindow window(WindowRect, Quadrants);
    // This is {195, 145, 305, 235}, so 110 x 90, with client (0, 0) at capture (5, 5).
    const RECT around = {WindowRect.left - 5, WindowRect.top - 5, WindowRect.right + 5, WindowRect.bottom + 5};
    // What a window drew reaches the screen a little after its paint.
    harness::PumpUntil([&] { return harness::CaptureScreen(around).PixelAt(99 + 5, 79 + 5) == Quadrants[3]; });
    const harness::Capture capture = harness::CaptureScreen(around);
    ASSERT_EQ(capture.Width(), 110);
    ASSERT_EQ(capture.Height(), 90);
    for (const Probe& probe : Probes) {
        SCOPED_TRACE(probe.name);
        EXPECT_EQ(capture.PixelAt(probe.x + 5, probe.y + 5), probe.expected);
    }
    EXPECT_NE(capture.PixelAt(4, 4), Quadrants[0]) << "outside the window";
}

TEST(ScreenCapture, OutsideTheCaptureIsInvalid) {
    // Pixels are given as 0x00RRGGBB, while a COLORREF keeps red in the low byte: 0x00445566 has
    // to come back as 0x00665544.
    const harness::Capture capture(2, 1, {0x00112233, 0x00445566});
    EXPECT_EQ(capture.PixelAt(1, 0), RGB(0x44, 0x55, 0x66));
    // One step past each edge: x may be 0 or 1, and y only 0.
    for (const POINT outside : {POINT{-1, 0}, POINT{2, 0}, POINT{0, -1}, POINT{0, 1}}) {
        SCOPED_TRACE(testing::Message() << outside.x << "," << outside.y);
        EXPECT_EQ(capture.PixelAt(outside.x, outside.y), CLR_INVALID);
    }
}

} // namespace
