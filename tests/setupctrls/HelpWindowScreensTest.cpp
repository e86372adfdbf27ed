// The help window on real screens of several sizes: the host runs inside a Wine virtual desktop of each size.
#include "SupporterHostRun.h"

#include "setupctrls/SupporterTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

using namespace setupctrls;

namespace {

// The edges of a window on the screen; an edge that could not be read stays 0.
struct Box {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The host writes the edges as left, top, right, bottom with blanks between them.
Box ParseBox(const std::string& text) {
    Box box;
    std::istringstream(text) >> box.Left >> box.Top >> box.Right >> box.Bottom;
    return box;
}

TEST(HelpWindowOnScreens, TheClientAreaIsScaledForTheScreenAndTheWindowCentredOverTheMainWindow) {
    // Both sides grow by the ratio of the screen width to 800 and are rounded to the nearest
    // pixel. At 1920 the factor is 2.4, so 305 x 138 becomes 732 x 331 (from 331.2); the height
    // ratio 1080 / 600 = 1.8 would give only 248.
    const struct {
        int width, height;
        TClientSize expected;
    } cases[] = {
        {800, 600, {305, 138}},
        {1024, 768, {390, 177}},
        {1920, 1080, {732, 331}},
    };
    for (const auto& c : cases) {
        const std::string screen = std::to_string(c.width) + " " + std::to_string(c.height);
        supporterhost::Report report = supporterhost::RunOnScreen(c.width, c.height);
        ASSERT_EQ(supporterhost::Value(report, "waited"), "") << "the host gave up waiting for the help window";
        ASSERT_EQ(supporterhost::Value(report, "screen"), screen) << "the host's screen";
        EXPECT_EQ(supporterhost::Value(report, "client"),
                  std::to_string(c.expected.Width) + " " + std::to_string(c.expected.Height))
            << screen;
        Box help = ParseBox(supporterhost::Value(report, "help"));
        Box main = ParseBox(supporterhost::Value(report, "main"));
        // Left plus right is twice the centre, so no half pixels arise, and a difference of 2
        // means the centres are one pixel apart.
        EXPECT_LE(std::abs((help.Left + help.Right) - (main.Left + main.Right)), 2) << screen;
        EXPECT_LE(std::abs((help.Top + help.Bottom) - (main.Top + main.Bottom)), 2) << screen;
        EXPECT_TRUE(supporterhost::Values(report, "error").empty()) << screen;
    }
}

} // namespace
