// Settings read by a screen reader in another process: the seven circles over the board, their states while lit and
// pinned, their default actions, the power jumper in step with its radio buttons, and the names of the help and
// support windows' views.
#include "MenuCommand.h"

#include "ProcessProbe.h"

#include "harness/AccessibleClient.h"
#include "harness/MessagePump.h"
#include "harness/PointerInput.h"
#include "harness/ProgramProcess.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

namespace {

// Settings started as a user starts it, with the pointer in a corner so that no popup opens by itself, and its main
// window's board image read through its accessible object.
class SettingsAccessibility : public testing::Test {
protected:
    // A failed ASSERT here ends the setup and keeps the test body from running, so the tests use
    // main, board and circles without checking them again.
    void SetUp() override {
        // The pointer is parked before the program starts. Rows count from 0, so on a screen 1080
        // pixels high the lowest one is 1079.
        SetCursorPos(0, GetSystemMetrics(SM_CYSCREEN) - 1);
        program = std::make_unique<harness::ProgramProcess>(
            harness::Quoted(harness::WindowsPathOfBuildFile(SETTINGS_EXE)), "");
        ASSERT_TRUE(program->Started()) << "error " << program->StartError();
        main = program->WaitForWindow("TMainForm", "Setup", 20000);
        ASSERT_NE(main, nullptr);
        // The help window comes up by itself shortly after start; from then on the program is idle.
        ASSERT_NE(program->WaitForWindow("THelpForm", "Instructions for Settings utility", 10000), nullptr);
        board = probe::FindChild(main, "TBoardImage", nullptr);
        ASSERT_NE(board, nullptr);
        // One accessible object serves the whole board window. The circles are simple elements
        // inside it, addressed by child id, so each later question needs both this object and an
        // id.
        circles = harness::AccessibleOfWindow(board);
        ASSERT_TRUE(circles);
    }

    // The circle's child id, found by its name.
    long Circle(const std::string& name) {
        // Child ids run from 1 to the count, since 0 is CHILDID_SELF, the board itself. When
        // nothing matches, the function records a failure and returns 0. ASSERT cannot be used
        // because it returns no value, so the calling test goes on with 0.
        const long count = harness::ChildCount(*circles);
        for (long child = 1; child <= count; ++child)
            if (harness::FactsOf(*circles, child).Name == name)
                return child;
        ADD_FAILURE() << "no circle named " << name;
        return 0;
    }

    long StateOf(long circle) { return harness::FactsOf(*circles, circle).State; }

    // Compares the whole state, not single bits: waiting for HOTTRACKED is not satisfied by
    // HOTTRACKED with PRESSED. The state is asked for again on every try, for up to ten seconds.
    bool WaitForState(long circle, long state) {
        return harness::PumpUntil([&] { return StateOf(circle) == state; }, 10000);
    }

    // Takes the object as a parameter because the tests use it both for the board's circles and
    // for the controls in the jumper's panel. The id travels as a VT_I4 variant, the form in which
    // accDoDefaultAction takes a child id.
    HRESULT DefaultAction(IAccessible& object, long child) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = child;
        return object.accDoDefaultAction(id);
    }

    // Members are destroyed in reverse order, so the reference in circles goes first, then the
    // program, and the COM apartment last. Keep the apartment in front of anything that holds an
    // accessible object.
    harness::ComApartment apartment;
    std::unique_ptr<harness::ProgramProcess> program;
    HWND main = nullptr;
    HWND board = nullptr;
    harness::AccessibleRef circles;
};

TEST_F(SettingsAccessibility, TheSevenCirclesArePushButtonsNamedAndExplainedAsTheirPopupsAre) {
    struct Case {
        const char* Name;
        RECT Bounds;
        const char* Description;
    };
    // The row order is part of the test: child n is checked against cases[n - 1]. Bounds are left,
    // top, right and bottom in the board's client area. Descriptions are compared literally,
    // double space included.
    const Case cases[] = {
        {"Power Selection Jumper", {312, 555, 356, 627}, "You can use the provided external power supply"},
        {"USB Connector", {217, 546, 300, 656}, "The USB connector on this board is a USB type B socket."},
        {"External Power Plug", {431, 547, 500, 648}, "Recommended power connector input: 9 VDC / 1 Amp"},
        {"Output Header", {538, 77, 599, 546}, "The relay outputs are on this  50-pin header."},
        {"LED", {111, 551, 145, 633}, "LED indicates Power and Activity"},
        {"Input Header", {3, 63, 38, 351}, "The digital inputs are located on this 34-pin header"},
        {"Filter Jumpers", {246, 31, 303, 317}, "Install these jumpers to activate the input filters."},
    };
    ASSERT_EQ(harness::ChildCount(*circles), 7);
    // Accessible locations are in screen coordinates, so the board's client origin is added to the
    // bounds. With the origin at (100, 50), the LED's {111, 551, 145, 633} becomes {211, 601, 245,
    // 683}, with its centre at (228, 642).
    POINT origin{0, 0};
    ClientToScreen(board, &origin);
    for (long child = 1; child <= 7; ++child) {
        const Case& c = cases[child - 1];
        const harness::AccessibleFacts facts = harness::FactsOf(*circles, child);
        EXPECT_EQ(facts.Name, c.Name) << "child " << child;
        EXPECT_EQ(facts.Role, ROLE_SYSTEM_PUSHBUTTON) << c.Name;
        EXPECT_EQ(facts.State, 0) << c.Name << ": neither lit nor pinned";
        EXPECT_EQ(facts.DefaultAction, "Open") << c.Name;
        // rfind with position 0 gives 0 only when the description begins with the expected text,
        // so the table needs just the opening words of a longer explanation.
        EXPECT_EQ(facts.Description.rfind(c.Description, 0), 0u) << c.Name << ": " << facts.Description;
        const RECT expected{origin.x + c.Bounds.left, origin.y + c.Bounds.top, origin.x + c.Bounds.right,
                            origin.y + c.Bounds.bottom};
        const RECT location = harness::LocationOf(*circles, child);
        EXPECT_TRUE(EqualRect(&location, &expected)) << c.Name;
        const POINT centre{(expected.left + expected.right) / 2, (expected.top + expected.bottom) / 2};
        // The hit test asks about a point without moving the pointer, so no circle lights up while
        // the loop runs.
        EXPECT_EQ(harness::HitTest(*circles, centre).Child, child) << c.Name;
    }
    // Both lines of the power panel, one text.
    EXPECT_NE(harness::FactsOf(*circles, 1)
                  .Description.find("VEXT and plug in power before plugging in the USB "
                                    "cable. This is only necessary"),
              std::string::npos);
}

TEST_F(SettingsAccessibility, TheDefaultActionOpensAndPinsThePopupAndThenClosesIt) {
    const long led = Circle("LED");
    // Recording starts before the action, so an event raised while the popup opens is not missed.
    harness::WinEventRecorder events(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE);
    ASSERT_EQ(DefaultAction(*circles, led), S_OK);
    HWND popup = program->WaitForWindow("TPopupForm", "LED", 10000);
    ASSERT_NE(popup, nullptr) << "the popup opens";
    // The circle counts as lit although the pointer is still in the corner: the default action
    // lights and pins it in one step.
    EXPECT_TRUE(WaitForState(led, STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_PRESSED)) << StateOf(led);
    EXPECT_EQ(harness::FactsOf(*circles, led).DefaultAction, "Close");
    EXPECT_TRUE(harness::PumpUntil([&] { return events.Count(EVENT_OBJECT_STATECHANGE, board, led) > 0; }, 5000))
        << "a screen reader hears of it";

    // The popup's memo says what it explains.
    HWND memo = probe::FindChild(popup, "Edit", nullptr);
    ASSERT_NE(memo, nullptr);
    harness::AccessibleRef memoObject = harness::AccessibleOfWindow(memo);
    ASSERT_TRUE(memoObject);
    EXPECT_EQ(harness::FactsOf(*memoObject).Name, "LED");

    ASSERT_EQ(DefaultAction(*circles, led), S_OK);
    // IsWindowVisible is false for a hidden window and for a destroyed one, so the check holds
    // whichever way the popup goes away.
    EXPECT_TRUE(harness::PumpUntil([&] { return !IsWindowVisible(popup); }, 10000)) << "the popup closes";
    EXPECT_TRUE(WaitForState(led, 0)) << StateOf(led);
    EXPECT_EQ(harness::FactsOf(*circles, led).DefaultAction, "Open");
}

TEST_F(SettingsAccessibility, ACircleIsHotTrackedWhileLitByThePointerAndPressedOnceClicked) {
    const long usb = Circle("USB Connector");
    const RECT location = harness::LocationOf(*circles, usb);
    const POINT centre{(location.left + location.right) / 2, (location.top + location.bottom) / 2};
    // The location is already in screen coordinates, so its centre can be used for the pointer as
    // it is.
    harness::MovePointer(centre);
    EXPECT_TRUE(WaitForState(usb, STATE_SYSTEM_HOTTRACKED)) << StateOf(usb);
    ASSERT_NE(program->WaitForWindow("TPopupForm", "USB Connector", 10000), nullptr);

    // The popup is already open from hovering, so the click at the same point has only to pin it,
    // which adds PRESSED to the state.
    harness::ClickAt(centre);
    EXPECT_TRUE(WaitForState(usb, STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_PRESSED)) << StateOf(usb);

    SetCursorPos(0, GetSystemMetrics(SM_CYSCREEN) - 1);
    // Time for the program to take the move and close the popup, as it must not.
    harness::PumpMessages(200);
    // Read once, after the fixed pause: WaitForState would succeed at once here, because the
    // circle is already in the expected state before the pointer leaves.
    EXPECT_EQ(StateOf(usb), STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_PRESSED) << "a pinned popup stays";
}

TEST_F(SettingsAccessibility, TheJumperTellsItsPositionAndMovesInStepWithTheRadioButtons) {
    ASSERT_EQ(DefaultAction(*circles, Circle("Power Selection Jumper")), S_OK);
    HWND popup = program->WaitForWindow("TPopupForm", "Power Selection Jumper", 10000);
    ASSERT_NE(popup, nullptr);
    HWND panel = probe::FindChild(popup, "TRadioPanel", nullptr);
    HWND usbPowered = probe::FindChild(popup, "Button", "USB Powered");
    HWND externalPowered = probe::FindChild(popup, "Button", "External Powered");
    ASSERT_TRUE(panel && usbPowered && externalPowered);
    // The jumper has no window of its own, so it is reached as a child of the panel's accessible
    // object, while the two radio buttons are found as windows.
    harness::AccessibleRef controls = harness::AccessibleOfWindow(panel);
    ASSERT_TRUE(controls);

    // 0 stands for not found, as real children start at 1. The role is checked along with the
    // name, so that another kind of element with the same text is not taken for the jumper.
    long jumper = 0;
    const long count = harness::ChildCount(*controls);
    for (long child = 1; child <= count; ++child) {
        const harness::AccessibleFacts facts = harness::FactsOf(*controls, child);
        if (facts.Role == ROLE_SYSTEM_PUSHBUTTON && facts.Name == "Power Selection Jumper")
            jumper = child;
    }
    ASSERT_NE(jumper, 0) << "the jumper is named after its popup";
    EXPECT_EQ(harness::FactsOf(*controls, jumper).DefaultAction, "Move");

    struct Step {
        const char* Value;
        HWND Checked;
    };
    // The first step checks the starting position without a move. Each later step makes one move,
    // so the cap must go from VUSB straight to VEXT and back, with no open position between.
    const Step steps[] = {{"VUSB", usbPowered}, {"VEXT", externalPowered}, {"VUSB", usbPowered}};
    harness::WinEventRecorder events(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE);
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        if (i > 0) {
            ASSERT_EQ(DefaultAction(*controls, jumper), S_OK);
        }
        EXPECT_TRUE(harness::PumpUntil([&] { return harness::FactsOf(*controls, jumper).Value == step.Value; }, 10000))
            << "step " << i << ": " << harness::FactsOf(*controls, jumper).Value;
        EXPECT_EQ(SendMessageA(step.Checked, BM_GETCHECK, 0, 0), BST_CHECKED) << "step " << i;
    }
    // Three steps contain two moves, hence at least two value changes. The recorder was created
    // after the popup opened, so events from its opening are not counted.
    EXPECT_TRUE(harness::PumpUntil([&] { return events.Count(EVENT_OBJECT_VALUECHANGE, panel, jumper) >= 2; }, 5000))
        << "the moves are heard";

    // The labels beside the pins and the polarity drawing are there to read too.
    bool vext = false;
    bool drawing = false;
    for (long child = 1; child <= count; ++child) {
        const harness::AccessibleFacts facts = harness::FactsOf(*controls, child);
        vext = vext || (facts.Role == ROLE_SYSTEM_STATICTEXT && facts.Name == "VEXT");
        drawing = drawing || (facts.Role == ROLE_SYSTEM_GRAPHIC && facts.Name.find("+9V") != std::string::npos);
    }
    EXPECT_TRUE(vext);
    EXPECT_TRUE(drawing);
}

TEST_F(SettingsAccessibility, TheHelpAndSupportViewsAreNamed) {
    // No waiting is needed, because the setup has already seen the help window appear.
    HWND help = program->VisibleWindow("THelpForm", "Instructions for Settings utility");
    ASSERT_NE(help, nullptr);
    HWND view = probe::FindChild(help, "RichEdit20A", nullptr);
    ASSERT_NE(view, nullptr);
    harness::AccessibleRef viewObject = harness::AccessibleOfWindow(view);
    ASSERT_TRUE(viewObject);
    EXPECT_EQ(harness::FactsOf(*viewObject).Name, "How to use this program") << "named by the label above it";

    // The keys go to the main window, which is brought to the foreground first, as the help window
    // is still open at this point.
    ASSERT_TRUE(ChooseMenuEntryByKeys(main, 'H', 'T')) << "the Help menu did not open";
    HWND tech = program->WaitForWindow("TTechForm", "Technical Support", 10000);
    ASSERT_NE(tech, nullptr);
    HWND memo = probe::FindChild(tech, "Edit", nullptr);
    ASSERT_NE(memo, nullptr);
    harness::AccessibleRef memoObject = harness::AccessibleOfWindow(memo);
    ASSERT_TRUE(memoObject);
    EXPECT_EQ(harness::FactsOf(*memoObject).Name, "Technical Support");
}

} // namespace
