// A windowed control's accessible object, read in this process as a screen reader reads it: its windowless children
// in child order with what they say of themselves, hit-testing, navigation, places on screen, default actions, the
// WinEvents of changes, and the object outliving its control.
#include "vcl/Accessibility.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include "harness/AccessibleClient.h"
#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/WindowState.h"

#include <gtest/gtest.h>

#include <string>

using namespace vcl;

namespace {

// A windowless control that describes itself as the test says.
class Described : public TGraphicControl {
public:
    Described(TComponent* owner, const std::string& name) : TGraphicControl(owner), FNameText(name) {}
    std::string FNameText;
    DWORD FRole = ROLE_SYSTEM_PUSHBUTTON;
    DWORD FExtraState = 0;
    std::string FValue;
    std::string FDescription;
    std::string FAction = "Press";
    // Stays 0 until the action has really run, so comparing it before and after messages are
    // handled tells an accepted request from a completed one.
    int Actions = 0;

    std::string AccessibleName() const override { return FNameText; }
    DWORD AccessibleRole() const override { return FRole; }
    // Adds to the inherited state rather than replacing it. A test can then call Hide or
    // SetEnabled(false) and still read invisible or unavailable here, with FExtraState left at 0.
    DWORD AccessibleState() const override { return TGraphicControl::AccessibleState() | FExtraState; }
    std::string AccessibleValue() const override { return FValue; }
    std::string AccessibleDescription() const override { return FDescription; }
    std::string AccessibleDefaultAction() const override { return FAction; }
    void DoAccessibleDefaultAction() override { ++Actions; }
};

// A windowed control that describes itself, as a lamp panel does.
class DescribedPanel : public TPanel {
public:
    using TPanel::TPanel;
    std::string AccessibleName() const override { return "Lamp"; }
    DWORD AccessibleRole() const override { return ROLE_SYSTEM_CHECKBUTTON; }
    // The test compares the whole state with STATE_SYSTEM_CHECKED, so the inherited part must add
    // nothing for a panel that is shown and enabled.
    DWORD AccessibleState() const override { return TPanel::AccessibleState() | STATE_SYSTEM_CHECKED; }
    std::string AccessibleValue() const override { return "on"; }
};

// Handles messages until a marker posted now to the window has been taken: whatever was posted to it before, such as
// a default action, has been handled then.
void HandlePostedSoFar(HWND window) {
    constexpr LPARAM Marker = 0x4B4F;
    // Posted messages of one window are taken in the order they were posted, so the marker cannot
    // overtake an earlier request. The lParam tells it from another WM_NULL sent to the same
    // window.
    PostMessageA(window, WM_NULL, 0, Marker);
    // A failed ASSERT leaves this helper but not the test that called it. The test goes on and may
    // report further failures that follow from this one.
    ASSERT_TRUE(harness::PumpUntilTaken([window](const MSG& taken) {
        return taken.hwnd == window && taken.message == WM_NULL && taken.lParam == Marker;
    }));
}

// Raises a marker event of the recorded kind and handles messages until it is recorded: WinEvents come in the order
// they are raised, so every event raised before it has been recorded then.
void RecordRaisedSoFar(const harness::WinEventRecorder& events, DWORD kind, HWND window) {
    // Serves as the child id of the marker event. It must differ from the ids the tests count,
    // here 1 to 4 and CHILDID_SELF, or the marker would be added to their results.
    constexpr LONG Marker = 0x4B4F;
    NotifyWinEvent(kind, window, OBJID_CLIENT, Marker);
    ASSERT_TRUE(harness::PumpUntil([&] { return events.Count(kind, window, Marker) > 0; })) << "the marker event";
}

// Children in child order: Alpha, an undescribed square, the button Push, Beta, and Gamma overlapping Beta.
class AccessibleObjectTest : public testing::Test {
protected:
    // The order of the SetParent calls fixes the child ids used throughout the tests: Alpha is 1,
    // Push is 2, Beta is 3 and Gamma is 4. The plain square is parented between Alpha and Push but
    // takes no id. Adding or moving a control here means correcting the ids in the tests.
    void SetUp() override {
        form.reset(new TForm(nullptr));
        // Without a frame the client area has the full 300 by 200 of the bounds, so a test point
        // such as (250, 180) still falls inside it.
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetBounds(100, 100, 300, 200);
        form->SetCaption("Described form");
        alpha = Add("Alpha", 10, 10);
        plain = new TGraphicControl(form.get());
        plain->SetParent(form.get());
        plain->SetBounds(70, 10, 50, 50);
        button = new TButton(form.get());
        button->SetParent(form.get());
        button->SetBounds(130, 10, 60, 25);
        button->SetCaption("Push");
        // Beta covers x 10 to 60 and y 80 to 130, Gamma x 40 to 90 and y 100 to 150. They share x
        // 40 to 60 and y 100 to 130, where the hit tests put their point (50, 110).
        beta = Add("Beta", 10, 80);
        gamma = Add("Gamma", 40, 100);
        form->Show();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the form
        // and the object without checking them again.
        ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form->Handle()); }));
        object = harness::AccessibleOfWindow(form->Handle());
        ASSERT_TRUE(object);
    }

    // The form is both owner and parent: as owner it frees the control, as parent it gives it its
    // place in the child order. A test that deletes one of these controls itself clears the
    // fixture's pointer to it.
    Described* Add(const std::string& name, int left, int top) {
        auto* control = new Described(form.get(), name);
        control->SetParent(form.get());
        control->SetBounds(left, top, 50, 50);
        return control;
    }

    // Returns null for an empty reference, so a missing object shows up as a failed comparison
    // with a window handle and not as a crash.
    static HWND WindowOf(const harness::AccessibleRef& window) {
        HWND handle = nullptr;
        if (window)
            WindowFromAccessibleObject(window.Get(), &handle);
        return handle;
    }

    // Accessible objects take and give places in screen coordinates, while the tests think in
    // those of the form's client area.
    POINT ScreenPoint(int x, int y) {
        POINT point{x, y};
        ClientToScreen(form->Handle(), &point);
        return point;
    }

    // Members are destroyed in reverse order: first the object is released, then the form goes,
    // and the COM apartment is left last. Declared any later, the apartment would be gone while an
    // interface pointer was still to be released.
    harness::ComApartment apartment;
    harness::Owned<TForm> form;
    Described* alpha = nullptr;
    TGraphicControl* plain = nullptr;
    TButton* button = nullptr;
    Described* beta = nullptr;
    Described* gamma = nullptr;
    harness::AccessibleRef object;
};

TEST_F(AccessibleObjectTest, ChildrenAreTheDescribedWindowlessControlsAndTheChildWindowsInChildOrder) {
    alpha->FValue = "a value";
    alpha->FDescription = "what it is for";
    beta->FExtraState = STATE_SYSTEM_CHECKED;
    // Five controls were added but the plain square describes nothing, so four are counted. The
    // ids close up over the gap: Push is 2, not 3.
    ASSERT_EQ(harness::ChildCount(*object), 4);
    // The button's role and state are the system's (Wine's standard object of a button says less than Windows').
    struct Case {
        long Child;
        const char* Name;
        // False for the button, whose row then checks the name alone.
        bool Ours;
        long State;
    };
    const Case cases[] = {
        {1, "Alpha", true, 0},
        {2, "Push", false, 0},
        {3, "Beta", true, STATE_SYSTEM_CHECKED},
        {4, "Gamma", true, 0},
    };
    for (const Case& c : cases) {
        const harness::AccessibleFacts facts = harness::FactsOf(*object, c.Child);
        EXPECT_EQ(facts.Name, c.Name) << "child " << c.Child;
        if (c.Ours) {
            EXPECT_EQ(facts.Role, ROLE_SYSTEM_PUSHBUTTON) << c.Name;
            EXPECT_EQ(facts.State, c.State) << c.Name;
        }
    }
    const harness::AccessibleFacts first = harness::FactsOf(*object, 1);
    EXPECT_EQ(first.Value, "a value");
    EXPECT_EQ(first.Description, "what it is for");
    EXPECT_EQ(first.DefaultAction, "Press");

    // An empty reference is the expected answer: the caller has to go on asking the parent object
    // with the id 1.
    EXPECT_FALSE(harness::ChildObject(*object, 1)) << "a windowless child is a simple element";
    EXPECT_EQ(WindowOf(harness::ChildObject(*object, 2)), button->Handle()) << "a child window is an object of its own";

    // The window itself keeps what the system says of it.
    const harness::AccessibleFacts self = harness::FactsOf(*object);
    // Asked without a child id, the object speaks for the form itself, and its name is the caption
    // that SetUp gave.
    EXPECT_EQ(self.Role, ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(self.Name, "Described form");
}

TEST_F(AccessibleObjectTest, AChildHiddenOrDisabledSaysSo) {
    // Hiding does not take a control out of the numbering. Alpha is still found as child 1 and
    // Beta as child 3, so a client's ids stay good while controls come and go from view.
    alpha->Hide();
    beta->SetEnabled(false);
    EXPECT_EQ(harness::FactsOf(*object, 1).State, STATE_SYSTEM_INVISIBLE);
    EXPECT_EQ(harness::FactsOf(*object, 3).State, STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(AccessibleObjectTest, ChildIdsStayWhenTheDrawingOrderChanges) {
    // Ids and drawing order are kept apart. After these two calls Alpha is drawn last and Beta
    // first, yet they are still children 1 and 3; the hit tests below follow the drawing order and
    // the names follow the ids.
    alpha->BringToFront();
    beta->SendToBack();
    EXPECT_EQ(harness::FactsOf(*object, 1).Name, "Alpha");
    EXPECT_EQ(harness::FactsOf(*object, 3).Name, "Beta");
    EXPECT_EQ(harness::HitTest(*object, ScreenPoint(50, 110)).Child, 4) << "Gamma is still drawn over Beta";
    beta->BringToFront();
    EXPECT_EQ(harness::HitTest(*object, ScreenPoint(50, 110)).Child, 3) << "now Beta is on top";
}

TEST_F(AccessibleObjectTest, HitTestFindsTheTopmostChildUnderThePoint) {
    struct Case {
        const char* What;
        POINT Client;
        // VT_I4 means the answer is a child id within this object, VT_DISPATCH that it is an
        // object of its own, as for a child window.
        VARTYPE Kind;
        long Child;
    };
    // The points follow from the bounds in SetUp. Alpha spans 10 to 60 both ways, so its centre is
    // (35, 35). The point (15, 85) is in Beta but left of Gamma, which starts at x 40. The square
    // holds (95, 35), yet having nothing to say it is answered for by the window itself, just like
    // empty space.
    const Case cases[] = {
        {"Alpha's centre", {35, 35}, VT_I4, 1},
        {"where Gamma lies over Beta", {50, 110}, VT_I4, 4},
        {"Beta alone", {15, 85}, VT_I4, 3},
        {"the button", {160, 20}, VT_DISPATCH, 0},
        {"the undescribed square", {95, 35}, VT_I4, CHILDID_SELF},
        {"the empty client area", {250, 180}, VT_I4, CHILDID_SELF},
    };
    for (const Case& c : cases) {
        const harness::AccessibleAnswer answer = harness::HitTest(*object, ScreenPoint(c.Client.x, c.Client.y));
        EXPECT_EQ(answer.Result, S_OK) << c.What;
        EXPECT_EQ(answer.Kind, c.Kind) << c.What;
        // The id means something for a simple element; the 0 in the button's row is a filler and
        // is not compared.
        if (c.Kind == VT_I4) {
            EXPECT_EQ(answer.Child, c.Child) << c.What;
        }
    }
    // The same point gave child 4 in the table. With Gamma hidden the search goes on to Beta
    // beneath it.
    gamma->Hide();
    EXPECT_EQ(harness::HitTest(*object, ScreenPoint(50, 110)).Child, 3) << "a hidden child is not hit";
}

TEST_F(AccessibleObjectTest, NavigationWalksTheChildrenInOrderAndAcrossTheScreen) {
    struct Case {
        const char* What;
        long Direction;
        long From;
        HRESULT Result;
        VARTYPE Kind;
        long Child;
    };
    // Next and previous go by child id, whatever the places on screen; up, down and left go by the
    // bounds. Gamma, with its top at 100, also lies below Alpha, but Beta's top at 80 is nearer
    // and wins. Running out of children is S_FALSE with an empty answer, while asking a simple
    // element for its children is an error.
    const Case cases[] = {
        {"first child", NAVDIR_FIRSTCHILD, CHILDID_SELF, S_OK, VT_I4, 1},
        {"last child", NAVDIR_LASTCHILD, CHILDID_SELF, S_OK, VT_I4, 4},
        {"after Alpha, the button", NAVDIR_NEXT, 1, S_OK, VT_DISPATCH, 0},
        {"after the button, Beta", NAVDIR_NEXT, 2, S_OK, VT_I4, 3},
        {"before Gamma, Beta", NAVDIR_PREVIOUS, 4, S_OK, VT_I4, 3},
        {"nothing before Alpha", NAVDIR_PREVIOUS, 1, S_FALSE, VT_EMPTY, 0},
        {"nothing after Gamma", NAVDIR_NEXT, 4, S_FALSE, VT_EMPTY, 0},
        {"below Alpha, Beta", NAVDIR_DOWN, 1, S_OK, VT_I4, 3},
        {"above Beta, Alpha", NAVDIR_UP, 3, S_OK, VT_I4, 1},
        {"nothing left of Alpha", NAVDIR_LEFT, 1, S_FALSE, VT_EMPTY, 0},
        {"a simple element has no children", NAVDIR_FIRSTCHILD, 1, E_INVALIDARG, VT_EMPTY, 0},
    };
    for (const Case& c : cases) {
        const harness::AccessibleAnswer answer = harness::Navigate(*object, c.Direction, c.From);
        EXPECT_EQ(answer.Result, c.Result) << c.What;
        EXPECT_EQ(answer.Kind, c.Kind) << c.What;
        if (c.Kind == VT_I4) {
            EXPECT_EQ(answer.Child, c.Child) << c.What;
        }
    }
    // The tables could tell just that some object came back for the button. These two lines check
    // that it is the object of the button's own window, by either way of reaching it.
    EXPECT_EQ(WindowOf(harness::Navigate(*object, NAVDIR_NEXT, 1).Object), button->Handle());
    EXPECT_EQ(WindowOf(harness::HitTest(*object, ScreenPoint(160, 20)).Object), button->Handle());
}

TEST_F(AccessibleObjectTest, AChildIsWhereItIsDrawnOnTheScreen) {
    // Taken from the window as it stands rather than from the bounds asked for. Gamma is at (40,
    // 100) and 50 wide and high, which gives the right edge 90 and the bottom edge 150 from this
    // origin.
    const POINT origin = ScreenPoint(0, 0);
    const RECT expected{origin.x + 40, origin.y + 100, origin.x + 90, origin.y + 150};
    const RECT location = harness::LocationOf(*object, 4);
    EXPECT_TRUE(EqualRect(&location, &expected))
        << location.left << "," << location.top << "-" << location.right << "," << location.bottom;
}

TEST_F(AccessibleObjectTest, TheDefaultActionRunsFromTheMessageLoopOnceTheRequestIsAnswered) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    // Beta. For a simple element the parent's object is asked, with the child id in the VARIANT.
    child.lVal = 3;
    // S_OK says that the request was taken, not that the action has run. That happens when the
    // form's messages are handled, so a slow action, or one that opens a dialog, does not hold up
    // the caller.
    EXPECT_EQ(object->accDoDefaultAction(child), S_OK);
    EXPECT_EQ(beta->Actions, 0) << "not while the screen reader waits";
    EXPECT_TRUE(harness::PumpUntil([&] { return beta->Actions == 1; })) << "the action did not run";

    beta->SetEnabled(false);
    // Refused in the call itself, so the caller learns of it and nothing is left to run later.
    EXPECT_EQ(object->accDoDefaultAction(child), DISP_E_MEMBERNOTFOUND) << "a disabled control does nothing";
    gamma->FAction.clear();
    child.lVal = 4;
    EXPECT_EQ(object->accDoDefaultAction(child), DISP_E_MEMBERNOTFOUND) << "a control without a default action";
    // Without this the counts below would prove little: an action posted in spite of the refusal
    // could still be waiting in the queue. Beta's 1 is from the first request.
    HandlePostedSoFar(form->Handle());
    EXPECT_EQ(beta->Actions, 1);
    EXPECT_EQ(gamma->Actions, 0);
}

TEST_F(AccessibleObjectTest, AnActionAskedOfAControlThatWentMeanwhileDoesNothing) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = 4;
    EXPECT_EQ(object->accDoDefaultAction(child), S_OK);
    // The control goes between the accepted request and the message that carries it out. Handling
    // that message must find out that the target is gone and not reach for the deleted control.
    delete gamma;
    gamma = nullptr;
    HandlePostedSoFar(form->Handle());
    // Alpha, Push and Beta are left, and the form's object still answers after the stale request.
    EXPECT_EQ(harness::ChildCount(*object), 3);
}

TEST_F(AccessibleObjectTest, TheObjectOutlivesItsControlAndThenAnswersThatItIsCutOff) {
    // The reference held in the fixture keeps the COM object alive, but the form it spoke for is
    // destroyed here. Calls made afterwards must fail with an error and not touch the form.
    form.reset();
    const harness::AccessibleFacts facts = harness::FactsOf(*object, 1);
    EXPECT_TRUE(facts.NameResult == CO_E_OBJNOTCONNECTED || facts.NameResult == RPC_E_DISCONNECTED)
        << std::hex << facts.NameResult;
    long count = 0;
    // An error is wanted here, not success with a count of 0, which a client would take for a
    // window without children.
    EXPECT_TRUE(FAILED(object->get_accChildCount(&count)));
}

TEST(AccessibleObjects, AWindowWithNothingToDescribeKeepsTheSystemsObject) {
    harness::ComApartment apartment;
    harness::Owned<TForm> form(new TForm(nullptr));
    form->SetBounds(100, 100, 200, 100);
    // A button has a window and thus an accessible object of its own, so it gives the form no
    // reason to answer for itself.
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    form->Show();
    // OBJID_CLIENT is a negative LONG, and the cast carries its sign into the wider LPARAM of a
    // 64-bit build. An answer of 0 to WM_GETOBJECT makes the system supply its standard object,
    // which the next lines obtain.
    EXPECT_EQ(SendMessageA(form->Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0)
        << "the window leaves its answer to the system";
    harness::AccessibleRef object = harness::AccessibleOfWindow(form->Handle());
    ASSERT_TRUE(object);
    EXPECT_EQ(harness::FactsOf(*object).Role, ROLE_SYSTEM_CLIENT);

    // Added after the window was shown and already asked once: whether to answer is decided anew
    // when a request comes, not settled when the window is made.
    auto* described = new Described(form.get(), "Now there is one");
    described->SetParent(form.get());
    const LRESULT answer = SendMessageA(form->Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    EXPECT_NE(answer, 0) << "a window with a described child answers itself";
    // A positive answer stands for a reference packed up for the caller. ObjectFromLresult turns
    // it into an interface pointer, and releasing that keeps the test from leaving the object
    // behind.
    IAccessible* taken = nullptr;
    if (answer && SUCCEEDED(ObjectFromLresult(answer, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&taken))))
        taken->Release();
}

TEST(AccessibleObjects, ALabelIsStaticTextAndNamesTheControlItLabels) {
    harness::ComApartment apartment;
    harness::Owned<TForm> form(new TForm(nullptr));
    form->SetBounds(100, 100, 300, 100);
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    // A single ampersand marks the shortcut letter and is dropped from the accessible name; a
    // doubled one stands for a literal ampersand. The name read is therefore "Signal & name".
    label->SetCaption("&Signal && name");
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(100, 10, 100, 21);
    // From here on the edit takes its accessible name from the label's caption, also when the
    // caption changes later.
    label->SetLabelledControl(edit);
    form->Show();

    harness::AccessibleRef object = harness::AccessibleOfWindow(form->Handle());
    ASSERT_TRUE(object);
    ASSERT_EQ(harness::ChildCount(*object), 2);
    const harness::AccessibleFacts text = harness::FactsOf(*object, 1);
    EXPECT_EQ(text.Name, "Signal & name");
    EXPECT_EQ(text.Role, ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(text.State, STATE_SYSTEM_READONLY);

    harness::AccessibleRef editObject = harness::AccessibleOfWindow(edit->Handle());
    ASSERT_TRUE(editObject);
    EXPECT_EQ(harness::FactsOf(*editObject).Name, "Signal & name");

    // Created after the form is shown, so that name changes during the set-up are not counted.
    harness::WinEventRecorder events(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE);
    // One new caption changes two names and so raises two events: one for the label as child 1 of
    // the form, one for the edit's own window.
    label->SetCaption("Other");
    RecordRaisedSoFar(events, EVENT_OBJECT_NAMECHANGE, form->Handle());
    EXPECT_EQ(harness::FactsOf(*editObject).Name, "Other");
    EXPECT_EQ(events.Count(EVENT_OBJECT_NAMECHANGE, edit->Handle(), CHILDID_SELF), 1);
    EXPECT_EQ(events.Count(EVENT_OBJECT_NAMECHANGE, form->Handle(), 1), 1);
}

TEST(AccessibleObjects, AWindowedControlThatDescribesItselfAnswersForItself) {
    harness::ComApartment apartment;
    harness::Owned<TForm> form(new TForm(nullptr));
    form->SetBounds(100, 100, 200, 100);
    auto* panel = new DescribedPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(20, 20, 24, 24);
    form->Show();

    harness::AccessibleRef object = harness::AccessibleOfWindow(panel->Handle());
    ASSERT_TRUE(object);
    const harness::AccessibleFacts facts = harness::FactsOf(*object);
    EXPECT_EQ(facts.Name, "Lamp");
    EXPECT_EQ(facts.Role, ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_EQ(facts.State, STATE_SYSTEM_CHECKED);
    EXPECT_EQ(facts.Value, "on");
    RECT client;
    GetClientRect(panel->Handle(), &client);
    // Passing 2 points makes the call convert the RECT as its two corners, from the panel's client
    // area to the screen.
    MapWindowPoints(panel->Handle(), HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    const RECT location = harness::LocationOf(*object);
    EXPECT_TRUE(EqualRect(&location, &client)) << "the system places it";
}

TEST_F(AccessibleObjectTest, ChangesRaiseWinEventsOnlyWhenSomethingChanged) {
    // The recorder takes a contiguous range of event numbers. Hide, reorder, state change and name
    // change lie between these two ends, so one recorder serves the whole test.
    harness::WinEventRecorder events(EVENT_OBJECT_SHOW, EVENT_OBJECT_VALUECHANGE);
    const HWND window = form->Handle();
    auto settle = [&] { RecordRaisedSoFar(events, EVENT_OBJECT_VALUECHANGE, window); };

    // Setting the field raises nothing by itself. The first AccessibleChanged finds a state that
    // differs from what was last told and raises the event; the second finds no difference and
    // stays silent.
    beta->FExtraState = STATE_SYSTEM_PRESSED;
    beta->AccessibleChanged();
    beta->AccessibleChanged();
    settle();
    EXPECT_EQ(events.Count(EVENT_OBJECT_STATECHANGE, window, 3), 1) << "once for one change";

    events.Clear();
    beta->FNameText = "Beta renamed";
    beta->FValue = "7";
    // One call covers both fields, with an event for each kind of change. The pressed state is
    // still set but was told before, so it raises nothing.
    beta->AccessibleChanged();
    settle();
    EXPECT_EQ(events.Count(EVENT_OBJECT_NAMECHANGE, window, 3), 1);
    EXPECT_EQ(events.Count(EVENT_OBJECT_VALUECHANGE, window, 3), 1);
    EXPECT_EQ(events.Count(EVENT_OBJECT_STATECHANGE, window, 3), 0);

    events.Clear();
    // Hide reports by itself, with no AccessibleChanged from the test, and raises two kinds of
    // event: the child has gone from view and its state has changed.
    gamma->Hide();
    settle();
    EXPECT_EQ(events.Count(EVENT_OBJECT_HIDE, window, 4), 1);
    EXPECT_EQ(events.Count(EVENT_OBJECT_STATECHANGE, window, 4), 1) << "now invisible";

    events.Clear();
    alpha->BringToFront();
    settle();
    EXPECT_EQ(events.Count(EVENT_OBJECT_REORDER, window, CHILDID_SELF), 0) << "the drawing order is not theirs";
    // Adding counts once although Add also sets the bounds. A reorder is raised for the window
    // itself, hence CHILDID_SELF below and not the id of the child that came or went.
    Add("Delta", 200, 100);
    delete alpha;
    alpha = nullptr;
    settle();
    EXPECT_EQ(events.Count(EVENT_OBJECT_REORDER, window, CHILDID_SELF), 2) << "one added, one gone";
}

} // namespace
