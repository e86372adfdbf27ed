// The picture control on a real window: it takes its picture's size when asked to and draws the picture's pixels.
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Pictures.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/ScreenCapture.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A 12 x 6 bitmap: red on the left half, blue on the right, one green pixel at the bottom-right corner.
void MakePicture(TBitmap& bitmap) {
    bitmap.SetSize(12, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            bitmap.ScanLine(y)[x] = x < 6 ? 0xFF0000u : 0x0000FFu;
    // Row 5, column 11 is the last pixel, so with the control at (20, 10) it lands on client pixel
    // (31, 15).
    bitmap.ScanLine(5)[11] = 0x00FF00u;
}

// The fixture leaves the image without a parent. Tests that need one set it themselves, and the
// loading test runs without any.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->SetBounds(40, 40, 200, 160);
        form->SetColor(clWhite);
        // The form is passed as the owner, and the fixture itself never deletes this pointer.
        image = new TImage(form.get());
        image->SetBounds(20, 10, 40, 30);
    }

    harness::Owned<TForm> form;
    TImage* image = nullptr;
};

TEST_F(ImageTest, AutoSizeTakesThePicturesSizeAndTheControlDrawsItFromItsCorner) {
    image->SetParent(form.get());
    image->SetAutoSize(true);
    TBitmap picture;
    MakePicture(picture);
    image->Picture().SetGraphic(&picture);
    // The corner stays at (20, 10) and only the size changes, from 40 x 30 to 12 x 6.
    EXPECT_EQ(image->BoundsRect(), TRect::Bounds(20, 10, 12, 6));

    form->Show();
    form->Update();
    harness::Capture pixels = harness::CaptureClient(form->Handle());
    EXPECT_EQ(pixels.PixelAt(20, 10), RGB(255, 0, 0));
    // The picture covers x 20 to 31 and y 10 to 15. Its red half ends at x = 20 + 5 = 25 and blue
    // starts at 26, so these two columns pin the boundary exactly.
    EXPECT_EQ(pixels.PixelAt(25, 15), RGB(255, 0, 0));
    EXPECT_EQ(pixels.PixelAt(26, 10), RGB(0, 0, 255));
    EXPECT_EQ(pixels.PixelAt(31, 15), RGB(0, 255, 0));
    EXPECT_EQ(pixels.PixelAt(32, 15), RGB(255, 255, 255)) << "nothing drawn past the picture";
    EXPECT_EQ(pixels.PixelAt(19, 10), RGB(255, 255, 255));
}

TEST_F(ImageTest, WithoutAutoSizeTheControlKeepsItsSize) {
    image->SetParent(form.get());
    TBitmap picture;
    MakePicture(picture);
    image->Picture().SetGraphic(&picture);
    EXPECT_EQ(image->BoundsRect(), TRect::Bounds(20, 10, 40, 30));
}

TEST_F(ImageTest, WhileLoadingTheSizeWaitsUntilLoadingEnds) {
    image->SetLoading(true);
    image->SetAutoSize(true);
    TBitmap picture;
    MakePicture(picture);
    image->Picture().SetGraphic(&picture);
    // AutoSize is on and a picture is present, yet the old size must hold until Loaded() is
    // called.
    EXPECT_EQ(image->BoundsRect(), TRect::Bounds(20, 10, 40, 30));
    image->Loaded();
    EXPECT_EQ(image->BoundsRect(), TRect::Bounds(20, 10, 12, 6));
}

TEST_F(ImageTest, AnEmptyPictureLeavesTheSizeAndDrawsNothing) {
    image->SetParent(form.get());
    image->SetAutoSize(true);
    EXPECT_EQ(image->BoundsRect(), TRect::Bounds(20, 10, 40, 30));
    form->Show();
    form->Update();
    harness::Capture pixels = harness::CaptureClient(form->Handle());
    // Each client pixel must still be the form's white, so a single pixel drawn by the empty
    // control would fail the count.
    EXPECT_EQ(pixels.CountColor(RGB(255, 255, 255)), pixels.Width() * pixels.Height());
}

} // namespace
