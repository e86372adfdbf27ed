// The power popup's drawing, jumper and radio buttons on the real main window, kept in step through real clicks.
#include "MainWindowFixture.h"

#include "harness/MessagePump.h"
#include "harness/PointerInput.h"
#include "harness/ScreenCapture.h"
#include "harness/WindowState.h"

#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <string>

using namespace vcl;
using namespace setupctrls;

namespace {

// Drives the jumper and the two radio buttons of the power popup with real pointer clicks and
// compares what the objects report with what the screen shows. The fixture has the main window
// shown before a test body runs; the tests that click or read pixels then open the popup, since
// its controls can only be hit or captured once it is painted. A click is followed by a wait for
// the cap's colour to arrive on the screen, and only then are the states compared. One test needs
// no popup and checks the panel as it was loaded.
class PowerPanel : public ShownMainWindow {
protected:
    // Opens the power popup pinned, as its menu entry does.
    void OpenPowerPopup() {
        form->PowerHighlight->MenuItemClick(form->PowerHighlight);
        ASSERT_NE(form->PowerHighlight->Popup(), nullptr);
        ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->PowerHighlight->Popup()->Handle()); }));
    }

    void Click(TControl* control, int x, int y) {
        // Two clicks close together on one spot would count as a double click. The step table
        // clicks the jumper twice in a row and "External Powered" twice in a row, so each click
        // first lets that time run out.
        harness::WaitOutDoubleClick();
        // The coordinates are relative to the control, so a test need not know where the popup
        // opened.
        TPoint point = control->ClientToScreen(TPoint{x, y});
        harness::ClickAt(POINT{point.X, point.Y});
    }

    // Where the cap sits, read from the screen: maroon next to "VUSB" (top) or next to "VEXT" (bottom).
    const char* CapOnScreen() {
        // Captures a single pixel: the right and bottom edges of a RECT are exclusive, so adding 1
        // to each gives a 1 x 1 area.
        auto maroonAt = [&](int x, int y) {
            TPoint point = form->BusPowerJumper->ClientToScreen(TPoint{x, y});
            RECT one{point.X, point.Y, point.X + 1, point.Y + 1};
            return harness::CaptureScreen(one).PixelAt(0, 0) == RGB(128, 0, 0);
        };
        bool top = maroonAt(2, 5);
        bool bottom = maroonAt(2, 38);
        // Exactly one end must be maroon. With both or none, as when something covers the jumper,
        // the answer is "neither", which matches no expected label.
        return top && !bottom ? "VUSB" : bottom && !top ? "VEXT" : "neither";
    }

    // Waits until the screen shows the cap next to this label: what a window draws reaches the screen a little
    // later.
    void WaitForCapOnScreen(const char* label) {
        // The result of the wait is not checked here. The caller compares CapOnScreen()
        // afterwards, so a failure names the cap that was really there.
        harness::PumpUntil([&] { return std::string(CapOnScreen()) == label; });
    }
};

TEST_F(PowerPanel, HoldsItsControlsAsDesigned) {
    TRadioPanel* panel = form->PowerPanel;
    const struct {
        TControl* control;
        const char* name;
        TRect bounds;
    } controls[] = {
        {form->Image1, "Image1", TRect::Bounds(154, 16, 112, 48)},
        {form->BusPowerJumper, "BusPowerJumper", TRect::Bounds(64, 32, 18, 43)},
        {form->Label1, "Label1", TRect::Bounds(16, 64, 28, 13)},
        {form->Label2, "Label2", TRect::Bounds(16, 32, 29, 13)},
        {form->ExtPowerRadio, "ExtPowerRadio", TRect::Bounds(16, 112, 121, 17)},
        {form->BusPowerRadio, "BusPowerRadio", TRect::Bounds(16, 96, 121, 17)},
    };
    // The count must hold before the loop below asks for children 0 to 5.
    ASSERT_EQ(panel->ControlCount(), 6);
    for (int i = 0; i < 6; ++i) {
        // The table is in the panel's child order, so moving a row breaks the test. That order
        // differs from the tab order checked below: ExtPowerRadio is child 4 with tab order 1,
        // BusPowerRadio child 5 with tab order 0.
        EXPECT_EQ(panel->Controls(i), controls[i].control) << "child " << i;
        EXPECT_EQ(controls[i].control->Name(), controls[i].name);
        EXPECT_EQ(controls[i].control->BoundsRect(), controls[i].bounds) << controls[i].name;
    }
    EXPECT_EQ(form->Image1->Picture().Width(), 112);
    EXPECT_EQ(form->Image1->Picture().Height(), 48);
    EXPECT_EQ(form->Label1->Caption(), "VEXT");
    EXPECT_EQ(form->Label2->Caption(), "VUSB");
    EXPECT_EQ(form->ExtPowerRadio->Caption(), "External Powered");
    EXPECT_EQ(form->BusPowerRadio->Caption(), "USB Powered");
    EXPECT_EQ(form->BusPowerRadio->TabOrder(), 0);
    EXPECT_EQ(form->ExtPowerRadio->TabOrder(), 1);
    EXPECT_TRUE(form->BusPowerRadio->TabStop());
    EXPECT_EQ(form->BusPowerJumper->Orientation(), TOrientationType::otLeft);
    EXPECT_TRUE(form->BusPowerJumper->AllowOpen());
    // The start pair, with no handler run.
    EXPECT_EQ(form->BusPowerJumper->JumperState(), TJumperState::jsRight);
    // jsRight goes with "USB Powered" and jsLeft with "External Powered"; the click test below
    // relies on this pair as its starting point.
    EXPECT_TRUE(form->BusPowerRadio->Checked());
    EXPECT_FALSE(form->ExtPowerRadio->Checked());
}

TEST_F(PowerPanel, TheDrawingTheJumperAndTheButtonsShowInThePopup) {
    OpenPowerPopup();
    WaitForCapOnScreen("VUSB");
    EXPECT_STREQ(CapOnScreen(), "VUSB");
    // The polarity drawing is black on white.
    TPoint corner = form->Image1->ClientToScreen(TPoint{1, 1});
    RECT one{corner.X, corner.Y, corner.X + 1, corner.Y + 1};
    EXPECT_EQ(harness::CaptureScreen(one).PixelAt(0, 0), RGB(255, 255, 255));
    EXPECT_TRUE(IsWindowVisible(form->BusPowerRadio->Handle()));
    // Asks the button's window by message, so that the mark the user sees is tested as well as the
    // object's property.
    EXPECT_EQ(SendMessageA(form->BusPowerRadio->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// The steps run on one popup and each starts from the state the one before left, so their order
// matters. For example, the last jumper click ends at jsLeft only because "USB Powered" was
// clicked just before it.
TEST_F(PowerPanel, JumperAndRadioButtonsStayInStepWhicheverTheUserClicks) {
    OpenPowerPopup();
    enum Target { Jumper, External, Usb };
    const struct {
        const char* action;
        Target target;
        TJumperState jumper;
        bool usbChecked;
        const char* cap;
    } steps[] = {
        // The open position passes straight through to VEXT: the jumper's click checks "External Powered", whose
        // click sets the jumper to jsLeft.
        {"click the jumper at jsRight", Jumper, TJumperState::jsLeft, false, "VEXT"},
        {"click the jumper at jsLeft", Jumper, TJumperState::jsRight, true, "VUSB"},
        {"click External Powered", External, TJumperState::jsLeft, false, "VEXT"},
        {"click External Powered again", External, TJumperState::jsLeft, false, "VEXT"},
        {"click USB Powered", Usb, TJumperState::jsRight, true, "VUSB"},
        {"click the jumper once more", Jumper, TJumperState::jsLeft, false, "VEXT"},
    };
    for (const auto& step : steps) {
        switch (step.target) {
        case Jumper:
            // The middle of the 18 x 43 jumper: 18 / 2 = 9 and 43 / 2 = 21.
            Click(form->BusPowerJumper, 9, 21);
            break;
        case External:
            // Half way down the 17 pixel high button and near its left end.
            Click(form->ExtPowerRadio, 7, 8);
            break;
        case Usb:
            Click(form->BusPowerRadio, 7, 8);
            break;
        }
        WaitForCapOnScreen(step.cap);
        EXPECT_EQ(form->BusPowerJumper->JumperState(), step.jumper) << step.action;
        EXPECT_EQ(form->BusPowerRadio->Checked(), step.usbChecked) << step.action;
        // Exactly one of the two buttons is checked after every step.
        EXPECT_EQ(form->ExtPowerRadio->Checked(), !step.usbChecked) << step.action;
        EXPECT_STREQ(CapOnScreen(), step.cap) << step.action;
    }
}

} // namespace
