// Controls on real windows: child order in painting, the pointer notifications and the message path.
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

#include "harness/ControlMessages.h"
#include "harness/MessageLog.h"
#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/PointerInput.h"
#include "harness/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;
using harness::SentTo;

namespace {

// A windowless square of one colour that records the pointer notifications it gets.
class Square : public TGraphicControl {
public:
    Square(TComponent* owner, TColor colour, harness::MessageLog& log) : TGraphicControl(owner), FLog(log) {
        SetColor(colour);
    }
    // Stays clNone until the first Paint, then holds the colour found at the last one.
    TColor BeneathAtPaint = clNone;

protected:
    // The pixel must be read before the fill, which covers the whole client rectangle. Canvas
    // coordinates are the control's own, so (0, 0) is its top left corner; for Upper, placed at
    // (70, 70), that point lies inside Lower, which spans 20 to 120 both ways.
    void Paint() override {
        // What the earlier children drew is already in the back buffer.
        BeneathAtPaint = static_cast<TColor>(Canvas().GetPixel(0, 0));
        Canvas().Brush.Color = Color();
        Canvas().FillRect(ClientRect());
    }
    // The entry is recorded before the inherited handler runs, as the pointer test expects the
    // control's own entry ahead of the form's.
    void CMMouseEnter(TMessage& message) override {
        harness::Record(FLog, *this, message);
        TGraphicControl::CMMouseEnter(message);
    }
    void CMMouseLeave(TMessage& message) override {
        harness::Record(FLog, *this, message);
        TGraphicControl::CMMouseLeave(message);
    }

private:
    harness::MessageLog& FLog;
};

// A form that records the notifications passed up to it about its controls.
class LoggingForm : public TForm {
public:
    LoggingForm(harness::MessageLog& log) : TForm(nullptr), FLog(log) { SetName("Form"); }

protected:
    void CMMouseEnter(TMessage& message) override {
        // LParam holds the address of the control concerned. It is zero when the notification is
        // about the form itself, and those are left out so that the log holds just what came up
        // from the squares.
        if (message.LParam)
            harness::Record(FLog, *this, message);
    }
    void CMMouseLeave(TMessage& message) override {
        if (message.LParam)
            harness::Record(FLog, *this, message);
    }

private:
    harness::MessageLog& FLog;
};

// Two overlapping squares on a white form 300 by 200. Lower covers 20 to 120 in both directions
// and Upper 70 to 170, so (30, 30) is in Lower alone, (150, 150) in Upper alone, and (100, 100) in
// both. The tests choose their points by these numbers.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.reset(new LoggingForm(log));
        // Without a border the client area is as large as the window, so client coordinates run to
        // the full 300 by 200 that the region cases use.
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetBounds(100, 100, 300, 200);
        form->SetColor(clWhite);
        lower = new Square(form.get(), clRed, log);
        lower->SetName("Lower");
        // The order of the SetParent calls sets the child order: Lower is added first and is
        // therefore painted first, beneath Upper.
        lower->SetParent(form.get());
        lower->SetBounds(20, 20, 100, 100);
        upper = new Square(form.get(), clBlue, log);
        upper->SetName("Upper");
        upper->SetParent(form.get());
        upper->SetBounds(70, 70, 100, 100);
        form->Show();
        // The tests read pixels from the window, so the first paint has to be over before they
        // start.
        ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->Handle()); }));
    }

    // Reads what the window really shows, in client coordinates, and not a control's canvas. The
    // device context is given back before returning.
    COLORREF PixelAt(int x, int y) {
        HDC dc = GetDC(form->Handle());
        COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(form->Handle(), dc);
        return colour;
    }

    // Declared before the form because members are destroyed in reverse order: the form and its
    // squares refer to the log and must go first.
    harness::MessageLog log{harness::ControlMessageNames()};
    harness::Owned<LoggingForm> form;
    // The squares are owned by the form, so these plain pointers are valid as long as it is and
    // are not deleted here.
    Square* lower = nullptr;
    Square* upper = nullptr;
};

TEST_F(ControlsTest, WindowlessChildrenPaintInChildOrderOverTheFormColour) {
    EXPECT_EQ(PixelAt(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(30, 30), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(100, 100), RGB(0, 0, 255)) << "the later child is on top";
    EXPECT_EQ(upper->BeneathAtPaint, static_cast<TColor>(RGB(255, 0, 0))) << "the upper one sees the lower beneath";

    lower->BringToFront();
    // The pixel is read straight afterwards without pumping messages, so Repaint has to finish the
    // drawing before it returns.
    form->Repaint();
    EXPECT_EQ(PixelAt(100, 100), RGB(255, 0, 0));
}

TEST_F(ControlsTest, ARegionWithOrWithoutWindowlessChildrenIsPaintedWhole) {
    // Some regions hold only the background (painted straight onto the window), some meet a child by one pixel.
    struct Case {
        const char* name;
        // The right and bottom edges are exclusive. {0, 0, 21, 21} therefore ends with pixel (20,
        // 20), the first one of Lower, and {169, 169, ...} starts on the last one of Upper, as 70
        // + 100 - 1 = 169.
        RECT region;
    } cases[] = {
        {"background alone, right of the children", {200, 0, 300, 200}},
        {"background alone, above them", {0, 0, 300, 20}},
        {"one pixel of the lower child", {0, 0, 21, 21}},
        {"one pixel of the upper child", {169, 169, 300, 200}},
        {"the whole client area", {0, 0, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Something else on the screen first, so that what the pass leaves unpainted shows.
        HDC dc = GetDC(form->Handle());
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(dc, &c.region, green);
        DeleteObject(green);
        ReleaseDC(form->Handle(), dc);
        // FALSE asks for no background erase, so the green stays until the paint pass itself
        // covers it.
        InvalidateRect(form->Handle(), &c.region, FALSE);
        ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->Handle()); }));
        // The top right pixel of the region lies outside both squares in each case, for example
        // (20, 0) for the one pixel of Lower and (299, 169) for that of Upper. It must have turned
        // from green to white.
        EXPECT_EQ(PixelAt(c.region.right - 1, c.region.top), RGB(255, 255, 255));
        EXPECT_EQ(PixelAt(20, 20), RGB(255, 0, 0));
        EXPECT_EQ(PixelAt(169, 169), RGB(0, 0, 255));
        EXPECT_EQ(PixelAt(100, 100), RGB(0, 0, 255));
    }
}

TEST_F(ControlsTest, PointerNotificationsGoToTheTopmostControlAndUpToTheForm) {
    // The pointer visits Lower alone, then the overlap, where Upper is on top, then the bare form.
    // Going from Lower to the overlap must give a leave for Lower before the enter for Upper,
    // although the pointer is still within Lower's bounds.
    harness::MovePointer(harness::ClientToScreenPoint(form->Handle(), 30, 30));
    harness::MovePointer(harness::ClientToScreenPoint(form->Handle(), 100, 100));
    harness::MovePointer(harness::ClientToScreenPoint(form->Handle(), 250, 180));
    // The form's entries carry the address of the control in LParam, which tells the two squares
    // apart.
    const LPARAM lowerAsParameter = reinterpret_cast<LPARAM>(lower);
    const LPARAM upperAsParameter = reinterpret_cast<LPARAM>(upper);
    EXPECT_TRUE(log.Holds({
        SentTo("Lower", CM_MOUSEENTER),
        SentTo("Form", CM_MOUSEENTER, 0, lowerAsParameter),
        SentTo("Lower", CM_MOUSELEAVE),
        SentTo("Form", CM_MOUSELEAVE, 0, lowerAsParameter),
        SentTo("Upper", CM_MOUSEENTER),
        SentTo("Form", CM_MOUSEENTER, 0, upperAsParameter),
        SentTo("Upper", CM_MOUSELEAVE),
        SentTo("Form", CM_MOUSELEAVE, 0, upperAsParameter),
    }));
}

TEST_F(ControlsTest, ClicksOnWindowlessChildrenReachThem) {
    int clicks = 0;
    upper->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, upper);
        ++clicks;
    };
    // This point is in Upper only, which spans 70 to 170, so the child order plays no part in who
    // gets the click.
    harness::ClickAt(harness::ClientToScreenPoint(form->Handle(), 150, 150));
    Application->ProcessMessages();
    EXPECT_EQ(clicks, 1);
}

// A paint that fails reports its error and still ends its pass: the window is validated (no paint comes again and
// again), the canvas is detached, and the next pass draws as usual.
TEST_F(ControlsTest, AFailedPaintGoesToTheErrorReportAndThePassStillEnds) {
    class FailingSquare : public Square {
    public:
        using Square::Square;
        bool Fail = true;
        int Paints = 0;

    protected:
        void Paint() override {
            // Counted before the throw, so that a failed pass counts too and a repeated one would
            // show as 2.
            ++Paints;
            if (Fail)
                throw Exception("The picture cannot be drawn");
            Square::Paint();
        }
    };
    auto* failing = new FailingSquare(form.get(), clLime, log);
    failing->SetParent(form.get());
    failing->SetBounds(200, 20, 40, 40);
    std::vector<std::string> errors;
    // The handler refers to the local vector, while Application lives on after the test. It is
    // therefore taken off again before the vector goes out of scope.
    Application->OnException = [&](TObject*, const std::exception& e) { errors.push_back(e.what()); };
    // Adding and placing the square has left part of the window to be painted; Update carries that
    // out now, and the exception must not come out of this call.
    form->Update();
    // A pass that left the window invalid would be painted again meanwhile.
    harness::PumpMessages(50);
    EXPECT_EQ(errors, std::vector<std::string>{"The picture cannot be drawn"});
    EXPECT_EQ(failing->Paints, 1) << "the failed pass validated the window";
    // The device context belongs to the paint pass, so the canvas must not hold on to it after the
    // pass, even when Paint was left by an exception.
    EXPECT_FALSE(failing->Canvas().HandleAllocated());

    failing->Fail = false;
    failing->Repaint();
    Application->OnException = nullptr;
    EXPECT_EQ(errors.size(), 1u);
    // The centre of the square, which covers 200 to 240 across and 20 to 60 down.
    EXPECT_EQ(PixelAt(220, 40), RGB(0, 255, 0));
}

TEST_F(ControlsTest, PerformIsSynchronousAndReturnsTheResult) {
    // The fixture has named the form "Form", yet the text is still empty: a name does not fill the
    // caption. After SetCaption the length is the 5 characters of "Setup", without the terminator.
    EXPECT_EQ(form->Perform(WM_GETTEXTLENGTH, 0, 0), 0);
    form->SetCaption("Setup");
    EXPECT_EQ(form->Perform(WM_GETTEXTLENGTH, 0, 0), 5);
}

TEST(Application, AnErrorInAHandlerGoesToTheErrorReportAndTheProgramGoesOn) {
    harness::Owned<TForm> form(new TForm(nullptr));
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 50, 50);
    panel->OnClick = [](TObject*) { throw Exception("Unable to write to C:\\x.INI"); };
    form->Show();
    std::vector<std::string> errors;
    Application->OnException = [&](TObject*, const std::exception& e) { errors.push_back(e.what()); };
    // The second round shows that the first exception left nothing half done: the panel still
    // turns a press and a release into a click, and the error is reported again.
    for (int i = 0; i < 2; ++i) {
        // SendMessage runs the window procedure before it returns, so no message loop stands
        // between the handler and this call. The error has to be caught inside the message path.
        // The coordinates are relative to the panel.
        SendMessageA(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    Application->OnException = nullptr;
    const std::vector<std::string> expected(2, "Unable to write to C:\\x.INI");
    EXPECT_EQ(errors, expected);
}

// A menu item with a caption, owned by `owner` and added at the end of `parent`'s items.
TMenuItem* NewMenuItem(TComponent* owner, const char* caption, TMenuItem* parent) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    if (parent)
        parent->Add(item);
    return item;
}

TEST(Menus, ItemsInsertAtAnIndexAndClicksArriveThroughTheWindow) {
    harness::Owned<TForm> form(new TForm(nullptr));
    auto* menu = new TMainMenu(form.get());
    auto* file = NewMenuItem(form.get(), "&File", menu->Items());
    auto* help = NewMenuItem(form.get(), "&Help", menu->Items());
    auto* exit = NewMenuItem(form.get(), "&Exit", file);
    form->SetMenu(menu);
    form->Show();

    auto* settings = NewMenuItem(form.get(), "&Settings", nullptr);
    // Help is at index 1 at this point, so Settings takes index 1 and moves Help to 2.
    menu->Items()->Insert(menu->Items()->IndexOf(help), settings);
    // Settings is already in the shown bar as a plain entry. Its first sub-item has to turn it
    // into a submenu there, which GetSubMenu below relies on.
    auto* entry = NewMenuItem(form.get(), "Filter Jumpers", settings);
    entry->SetChecked(true);

    HMENU bar = GetMenu(form->Handle());
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    char caption[64];
    const char* expected[] = {"&File", "&Settings", "&Help"};
    for (int i = 0; i < 3; ++i) {
        GetMenuStringA(bar, i, caption, sizeof(caption), MF_BYPOSITION);
        EXPECT_STREQ(caption, expected[i]);
    }
    HMENU settingsMenu = GetSubMenu(bar, 1);
    EXPECT_TRUE(GetMenuState(settingsMenu, 0, MF_BYPOSITION) & MF_CHECKED);

    int clicks = 0;
    exit->OnClick = [&](TObject*) { ++clicks; };
    // This is the form in which Windows reports a menu choice: the item's identifier in the low
    // word, zero in the high word and in LPARAM. The form has to find the item from the identifier
    // alone.
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(GetSubMenu(bar, 0), 0), 0), 0);
    EXPECT_EQ(clicks, 1);
}

// The shown menu bar is changed in place: the window keeps its menu, and an entry whose last sub-item goes is a
// command again, while an entry moved elsewhere takes its sub-items along.
TEST(Menus, ChangesReachTheShownBarInPlace) {
    harness::Owned<TForm> form(new TForm(nullptr));
    auto* menu = new TMainMenu(form.get());
    auto* tools = NewMenuItem(form.get(), "&Tools", menu->Items());
    auto* probe = NewMenuItem(form.get(), "&Probe", tools);
    form->SetMenu(menu);
    form->Show();
    HMENU bar = GetMenu(form->Handle());

    // Probe was the only sub-item of Tools. It leaves the menu but stays owned by the form.
    tools->Remove(probe);
    EXPECT_EQ(GetMenu(form->Handle()), bar);
    EXPECT_EQ(GetSubMenu(bar, 0), nullptr);
    int clicks = 0;
    tools->OnClick = [&](TObject*) { ++clicks; };
    // GetMenuItemID gives no usable identifier for an entry that opens a submenu, so this click
    // also depends on Tools having become a command.
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(bar, 0), 0), 0);
    EXPECT_EQ(clicks, 1);

    auto* view = NewMenuItem(form.get(), "&View", nullptr);
    auto* zoom = NewMenuItem(form.get(), "&Zoom", view);
    // Zoom is disabled while View is still outside any menu, so the insertion below has to bring
    // over the sub-item with its state as well.
    zoom->SetEnabled(false);
    menu->Items()->Insert(0, view);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU viewMenu = GetSubMenu(bar, 0);
    ASSERT_NE(viewMenu, nullptr);
    char caption[64];
    GetMenuStringA(viewMenu, 0, caption, sizeof(caption), MF_BYPOSITION);
    EXPECT_STREQ(caption, "&Zoom");
    EXPECT_TRUE(GetMenuState(viewMenu, 0, MF_BYPOSITION) & MF_GRAYED);
    view->SetCaption("&Look");
    GetMenuStringA(bar, 0, caption, sizeof(caption), MF_BYPOSITION);
    EXPECT_STREQ(caption, "&Look");
    // The same submenu handle as before: the new caption changed the entry without building its
    // submenu again.
    EXPECT_EQ(GetSubMenu(bar, 0), viewMenu);
}

} // namespace

namespace {

// Three edits one below the other on a form, made in this order.
std::vector<TEdit*> ThreeEdits(TForm& form) {
    form.SetBounds(50, 50, 300, 200);
    std::vector<TEdit*> edits;
    for (int i = 0; i < 3; ++i) {
        auto* edit = new TEdit(&form);
        edit->SetParent(&form);
        edit->SetBounds(10, 10 + 30 * i, 100, 21);
        edits.push_back(edit);
    }
    return edits;
}

TEST(Keyboard, TabMovesTheFocusInTabOrder) {
    harness::Owned<TForm> form(new TForm(nullptr));
    const std::vector<TEdit*> edits = ThreeEdits(*form);
    // The last edit comes first in the tab order.
    edits[2]->SetTabOrder(0);
    form->Show();
    SetForegroundWindow(form->Handle());
    edits[2]->SetFocus();
    Application->ProcessMessages();
    // The tab order is now edit 2, 0, 1. Starting from edit 2, three Tabs reach 0 and 1 and then
    // wrap round to 2.
    const int expected[] = {0, 1, 2};
    for (int next : expected) {
        // Posted and not sent, so that the key passes through the application's message loop,
        // which handles Tab. GetFocus is asked anew in each round because the focus has moved.
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
        PostMessageA(GetFocus(), WM_KEYUP, VK_TAB, 0xC0000001);
        Application->ProcessMessages();
        EXPECT_TRUE(edits[static_cast<size_t>(next)]->Focused()) << "edit " << next;
    }
}

// A hidden child costs no window until it is shown; then its window takes its place in the tab order, so that Tab
// and the window order agree as for the children made with the form.
TEST(Keyboard, AHiddenChildGetsItsWindowWhenShownAndTakesItsPlaceInTheTabOrder) {
    harness::Owned<TForm> form(new TForm(nullptr));
    const std::vector<TEdit*> edits = ThreeEdits(*form);
    // Hidden before the form is shown, so that no window is made for it along with the others.
    edits[1]->SetVisible(false);
    form->Show();
    EXPECT_FALSE(edits[1]->HandleAllocated());
    EXPECT_TRUE(edits[0]->HandleAllocated() && edits[2]->HandleAllocated());

    edits[1]->SetVisible(true);
    ASSERT_TRUE(edits[1]->HandleAllocated());
    // GW_HWNDNEXT gives the next sibling in the window order. Edit 1 must stand between 0 and 2,
    // although its window was made after both.
    EXPECT_EQ(GetWindow(edits[0]->Handle(), GW_HWNDNEXT), edits[1]->Handle());
    EXPECT_EQ(GetWindow(edits[1]->Handle(), GW_HWNDNEXT), edits[2]->Handle());
    SetForegroundWindow(form->Handle());
    edits[0]->SetFocus();
    Application->ProcessMessages();
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    PostMessageA(GetFocus(), WM_KEYUP, VK_TAB, 0xC0000001);
    Application->ProcessMessages();
    EXPECT_TRUE(edits[1]->Focused());
}

} // namespace
