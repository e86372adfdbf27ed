// A label aligned as a strip across the top of its window, its text centred, in the font it was given.
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/ScreenCapture.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Builds a form with a top-aligned label, then captures the client area at two form widths. The
// label's bounds are compared with the captured width, and the extent of the black pixels shows
// whether the text is centred and fits the strip's height.
TEST(LabelStrip, SpansTheTopOfTheClientAreaWithItsTextCentredAndFollowsAResize) {
    harness::Owned<TForm> form(new TForm(nullptr));
    form->SetBounds(20, 20, 500, 200);
    form->SetColor(clWhite);
    auto* strip = new TLabel(form.get());
    strip->SetAlign(TAlign::alTop);
    strip->SetAlignment(TAlignment::taCenter);
    strip->Font().SetSize(18);
    strip->Font().SetName("Tahoma");
    strip->Font().SetStyle(fsBold);
    strip->Font().SetColor(clBlack);
    strip->SetCaption("Centred");
    strip->SetParent(form.get());
    form->Show();

    for (int width : {500, 380}) {
        form->SetWidth(width);
        form->Update();
        harness::Capture pixels = harness::CaptureClient(form->Handle());
        EXPECT_EQ(strip->BoundsRect(), TRect::Bounds(0, 0, pixels.Width(), strip->Height())) << width;
        // At 96 dots per inch, 18 points are 18 * 96 / 72 = 24 pixels.
        EXPECT_GE(strip->Height(), 24) << "the strip is as high as its 18-point text";
        // These start values make the first black pixel replace all three. Without one, right
        // stays -1 and the assertion after the scan stops the test.
        int left = pixels.Width(), right = -1, bottom = -1;
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x)
                if (pixels.PixelAt(x, y) == RGB(0, 0, 0)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << width;
        // Ink from 190 to 295 has its middle at 242, which matches a client width of 484 exactly.
        // Three pixels of slack cover rounding and uneven glyph edges.
        EXPECT_LE(std::abs((left + right) / 2 - pixels.Width() / 2), 3) << width << ": ink " << left << ".." << right;
        EXPECT_LT(bottom, strip->Height()) << width;
    }
}

} // namespace
