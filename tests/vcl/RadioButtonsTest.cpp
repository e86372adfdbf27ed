// Radio buttons on real windows: the group is the parent, checking from code or by a click unchecks the others and
// raises the click, an unchanged value does nothing; the window shows the state.
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/PointerInput.h"
#include "harness/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Three buttons on a panel (one group) and one straight on the form (a group of its own), each logging its clicks.
class RadioButtonTest : public ::testing::Test {
protected:
    // The form stays unshown here, so a test can set states while the buttons have no windows yet;
    // the tests that need windows call Show themselves.
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->SetBounds(60, 60, 320, 240);
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(10, 10, 200, 100);
        // The row is read before push_back adds the button, so A, B and C get rows 0, 1 and 2 and
        // tops of 4, 26 and 48.
        for (const char* name : {"A", "B", "C"})
            group.push_back(Add(panel, name, static_cast<int>(group.size())));
        alone = Add(form.get(), "Alone", 4);
    }

    TRadioButton* Add(TWinControl* parent, const std::string& name, int row) {
        auto* button = new TRadioButton(form.get());
        button->SetName(name);
        button->SetCaption(name);
        button->SetParent(parent);
        button->SetBounds(8, 4 + 22 * row, 120, 17);
        // The name is logged rather than a count, so a click raised by the wrong button of the
        // group shows up in the comparison.
        button->OnClick = [this](TObject* sender) { clicks.push_back(static_cast<TRadioButton*>(sender)->Name()); };
        return button;
    }

    // Which buttons are checked, as the objects and their windows say.
    std::string Checked() {
        // Gives one text in the fixed order A, B, C, Alone, such as "A- B+ C- Alone+ ". The space
        // after the last name is part of it, so expected texts must end with one too. A window
        // that disagrees with its object adds "(window differs)" and so fails the comparison.
        std::string text;
        for (TRadioButton* button : {group[0], group[1], group[2], alone}) {
            // A button without a window has nothing to disagree with and counts as matching. An
            // unchecked button's window must answer 0.
            bool shown = !button->HandleAllocated() ||
                         SendMessageA(button->Handle(), BM_GETCHECK, 0, 0) == (button->Checked() ? BST_CHECKED : 0);
            text += button->Name() + (button->Checked() ? "+" : "-") + (shown ? "" : "(window differs)") + " ";
        }
        return text;
    }

    // The panel and the buttons are created with this form as owner, so the raw pointers below are
    // good only while it lives.
    harness::Owned<TForm> form;
    TPanel* panel = nullptr;
    std::vector<TRadioButton*> group;
    TRadioButton* alone = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(RadioButtonTest, CheckingFromCodeUnchecksTheGroupAndClicksOnlyOnAChange) {
    form->Show();
    // Alone starts checked so that each expected text also proves that changes in the panel's
    // group leave it untouched. Its own click is dropped before the steps begin.
    alone->SetChecked(true);
    clicks.clear();
    struct Step {
        const char* what;
        int button;
        bool value;
        const char* checked;
        std::vector<std::string> clicks;
    };
    // The rows build on each other: each starts from the state the row before it left, so they
    // cannot be reordered. Checking C expects only C's click, although B loses its check in the
    // same step.
    const Step steps[] = {
        {"check B", 1, true, "A- B+ C- Alone+ ", {"B"}},
        {"check B again", 1, true, "A- B+ C- Alone+ ", {}},
        {"check C", 2, true, "A- B- C+ Alone+ ", {"C"}},
        {"uncheck C", 2, false, "A- B- C- Alone+ ", {}},
        {"uncheck A, already unchecked", 0, false, "A- B- C- Alone+ ", {}},
        {"check A", 0, true, "A+ B- C- Alone+ ", {"A"}},
    };
    for (const Step& step : steps) {
        clicks.clear();
        group[static_cast<size_t>(step.button)]->SetChecked(step.value);
        EXPECT_EQ(Checked(), step.checked) << step.what;
        EXPECT_EQ(clicks, step.clicks) << step.what;
    }
}

TEST_F(RadioButtonTest, AClickChecksAnUncheckedButtonOnceAndAClickOnTheCheckedOneRaisesNothing) {
    form->Show();
    SetForegroundWindow(form->Handle());
    group[0]->SetChecked(true);
    // Waiting for the focus before clearing the log keeps clicks raised while the form becomes
    // active out of the count.
    ASSERT_TRUE(harness::PumpUntil([this] { return harness::HasKeyboardFocus(form->Handle()); }));
    clicks.clear();

    auto clickOn = [](TRadioButton* button) {
        // The point is in the button's own client area, 6 across and 8 down in a height of 17, and
        // is turned into screen coordinates for the pointer.
        harness::ClickAt(harness::ClientToScreenPoint(button->Handle(), 6, 8));
        Application->ProcessMessages();
    };
    clickOn(group[2]);
    EXPECT_EQ(Checked(), "A- B- C+ Alone- ");
    EXPECT_EQ(clicks, std::vector<std::string>{"C"}) << "the focus arriving and the click are one click";

    clicks.clear();
    // C is already checked and has the focus, so this click must leave both the group and the log
    // as they are.
    clickOn(group[2]);
    EXPECT_EQ(Checked(), "A- B- C+ Alone- ");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(RadioButtonTest, AStateSetBeforeTheWindowExistsIsShownByIt) {
    group[1]->SetChecked(true);
    EXPECT_FALSE(group[1]->HandleAllocated());
    form->Show();
    ASSERT_TRUE(group[1]->HandleAllocated());
    // Asks the window directly, because Checked() would accept a button without a window.
    EXPECT_EQ(SendMessageA(group[1]->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Checked(), "A- B+ C- Alone- ");
}

} // namespace
