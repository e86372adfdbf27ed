// Enter and Esc typed in a window reach its default and cancel buttons through the application's message loop.
#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/StdCtrls.h"

#include "harness/KeyInput.h"
#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/WindowState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// A window with an edit, a read-only rich-text view, a memo, an OK button (default) and a Cancel button (cancel).
struct DialogWindow {
    // The controls are owned by the form, so the plain pointers below last as long as it does. The
    // form must be made first, since AddButton uses it as well.
    DialogWindow() {
        form.reset(new TForm(nullptr));
        form->SetBounds(80, 80, 360, 260);
        edit = new TEdit(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(8, 8, 120, 21);
        view = new TRichEdit(form.get());
        view->SetReadOnly(true);
        view->SetParent(form.get());
        view->SetBounds(8, 40, 200, 60);
        memo = new TMemo(form.get());
        memo->SetParent(form.get());
        memo->SetBounds(8, 110, 200, 60);
        ok = AddButton("OK", 180);
        ok->SetDefault(true);
        cancel = AddButton("Cancel", 270);
        cancel->SetCancel(true);
    }

    // The window keeps `left` minus 100, so OK spans 80 to 160 and Cancel 170 to 250. The click
    // handler captures `this`, so a DialogWindow has to stay where it was built and must not be
    // copied or moved while its buttons can be clicked.
    TButton* AddButton(const std::string& name, int left) {
        auto* button = new TButton(form.get());
        button->SetName(name);
        button->SetCaption(name);
        button->SetParent(form.get());
        button->SetBounds(left - 100, 190, 80, 25);
        button->OnClick = [this](TObject* sender) { clicks.push_back(static_cast<TButton*>(sender)->Name()); };
        return button;
    }

    // The keyboard focus must have arrived in the form before it is moved to the control, because
    // typed keys go to whichever window has it. The messages that follow from the move are handled
    // before a key is typed.
    void ShowAndFocus(TWinControl* control) {
        form->Show();
        SetForegroundWindow(form->Handle());
        ASSERT_TRUE(harness::PumpUntil([this] { return harness::HasKeyboardFocus(form->Handle()); }));
        control->SetFocus();
        Application->ProcessMessages();
    }

    harness::Owned<TForm> form;
    TEdit* edit = nullptr;
    TRichEdit* view = nullptr;
    TMemo* memo = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    std::vector<std::string> clicks;
};

TEST(DialogKeys, EnterClicksTheDefaultButtonAndEscTheCancelButton) {
    struct Case {
        const char* name;
        // Changes the buttons before the window is shown.
        std::function<void(DialogWindow&)> arrange;
        // A function and not a pointer, because the controls exist only once the case has built
        // its window.
        std::function<TWinControl*(DialogWindow&)> focus;
        WORD key;
        // The names of the buttons expected to be clicked, in order; empty when the key must click
        // none.
        std::vector<std::string> clicks;
    };
    auto none = [](DialogWindow&) {};
    // The cases also fix who goes first: a focused button takes Enter ahead of the default one,
    // and the memo keeps Enter for itself. A hidden or disabled button is not clicked, and no
    // other button steps in for it.
    const Case cases[] = {
        {"Enter in an edit", none, [](DialogWindow& t) { return t.edit; }, VK_RETURN, {"OK"}},
        {"Esc in an edit", none, [](DialogWindow& t) { return t.edit; }, VK_ESCAPE, {"Cancel"}},
        {"Enter in a read-only rich-text view", none, [](DialogWindow& t) { return t.view; }, VK_RETURN, {"OK"}},
        {"Esc in a read-only rich-text view", none, [](DialogWindow& t) { return t.view; }, VK_ESCAPE, {"Cancel"}},
        {"Enter in a memo, which takes it", none, [](DialogWindow& t) { return t.memo; }, VK_RETURN, {}},
        {"Enter on the focused Cancel button", none, [](DialogWindow& t) { return t.cancel; }, VK_RETURN, {"Cancel"}},
        {"one button default and cancel, Esc",
         [](DialogWindow& t) {
             // Cancel gives up the role first, so that OK alone answers to Esc while it stays the
             // default button too.
             t.cancel->SetCancel(false);
             t.ok->SetCancel(true);
         },
         [](DialogWindow& t) { return t.edit; },
         VK_ESCAPE,
         {"OK"}},
        {"hidden default button",
         [](DialogWindow& t) { t.ok->Hide(); },
         [](DialogWindow& t) { return t.edit; },
         VK_RETURN,
         {}},
        {"disabled cancel button",
         [](DialogWindow& t) { t.cancel->SetEnabled(false); },
         [](DialogWindow& t) { return t.edit; },
         VK_ESCAPE,
         {}},
        {"no default button",
         [](DialogWindow& t) { t.ok->SetDefault(false); },
         [](DialogWindow& t) { return t.edit; },
         VK_RETURN,
         {}},
    };
    for (const Case& c : cases) {
        // A new window for each case, so that neither changed buttons nor recorded clicks carry
        // over to the next one.
        DialogWindow window;
        c.arrange(window);
        window.ShowAndFocus(c.focus(window));
        harness::TypeKey(c.key);
        // Comparing the whole list also catches a button clicked twice or both buttons answering
        // one key.
        EXPECT_EQ(window.clicks, c.clicks) << c.name;
    }
}

TEST(DialogKeys, ReachButtonsInsideContainers) {
    DialogWindow window;
    auto* box = new TGroupBox(window.form.get());
    box->SetParent(window.form.get());
    box->SetBounds(220, 8, 120, 100);
    // The button leaves the form for the box after it was made the default. It must keep that
    // role, and the search for it has to go down into containers. The focus stays in the edit
    // outside the box.
    window.ok->SetParent(box);
    window.ok->SetBounds(10, 30, 80, 25);
    window.ShowAndFocus(window.edit);
    harness::TypeKey(VK_RETURN);
    EXPECT_EQ(window.clicks, std::vector<std::string>{"OK"});
}

} // namespace
