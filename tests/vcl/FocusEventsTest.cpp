// OnEnter and OnExit of windowed controls as the keyboard focus moves between them and away from the window.
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

TEST(FocusEvents, EnterAndExitFollowTheFocus) {
    harness::Owned<TForm> form(new TForm(nullptr));
    form->SetBounds(100, 100, 300, 200);
    std::vector<std::string> events;
    std::vector<TEdit*> edits;
    for (int i = 0; i < 2; ++i) {
        auto* edit = new TEdit(form.get());
        edit->SetName("Edit" + std::to_string(i));
        edit->SetParent(form.get());
        edit->SetBounds(10, 10 + 30 * i, 100, 21);
        edit->OnEnter = [&events](TObject* sender) {
            events.push_back("enter " + static_cast<TComponent*>(sender)->Name());
        };
        edit->OnExit = [&events](TObject* sender) {
            events.push_back("exit " + static_cast<TComponent*>(sender)->Name());
        };
        edits.push_back(edit);
    }
    form->Show();
    // The focus the activation gives, before the events of this test's own moves are recorded.
    ASSERT_TRUE(harness::PumpUntil([&] { return harness::HasKeyboardFocus(form->Handle()); }));
    events.clear();

    edits[0]->SetFocus();
    edits[1]->SetFocus();
    // Another window takes the focus: the control that had it is left too.
    HWND other = CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    SetFocus(other);
    DestroyWindow(other);
    EXPECT_EQ(events, (std::vector<std::string>{"enter Edit0", "exit Edit0", "enter Edit1", "exit Edit1"}));
}

} // namespace
