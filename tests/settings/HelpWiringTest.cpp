// The main window's setup supporter: its wording, the creation handler that hooks it into the idle event, the help
// window that shows itself after start-up, the Help menu's commands and the tour that Start begins.
#include "MainWindowFixture.h"

#include "harness/MessagePump.h"

#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <string>

using namespace vcl;
using namespace setupctrls;

namespace {

// Drives the main window's help through the real message loop and checks which windows exist and
// which are visible. Constructing the window puts the supporter's idle handler in place; the first
// idle call then builds the help and support windows, and the help window later appears by itself.
// Tests that need those windows therefore show the form and pump messages before touching them.
// HelpShowing can be polled from the start because it tests HelpForm() for null before asking for
// its handle.
bool HelpShowing(TMainForm& form) {
    return form.SetSup->HelpForm() && IsWindowVisible(form.SetSup->HelpForm()->Handle());
}

TEST(HelpWiring, TheSupporterCarriesTheProductsWordingAndComesLast) {
    MainWindow form(new TMainForm(nullptr));
    TSetupSupporter* supporter = form->SetSup;
    ASSERT_NE(supporter, nullptr);
    EXPECT_EQ(supporter->Name(), "SetSup");
    EXPECT_EQ(supporter->Owner(), form.get());
    EXPECT_EQ(form->Components(form->ComponentCount() - 1), supporter) << "created last, after the main menu";
    EXPECT_EQ(supporter->CompanyName, "Korvel");
    EXPECT_EQ(supporter->CardNameA, "USB-QUVO-16");
    EXPECT_EQ(supporter->CardNameB, "USB-QUVO16");
    EXPECT_FALSE(supporter->UseCardNameB);
    EXPECT_EQ(supporter->CallHow, "between 8 am and 5 pm Pacific Time at 1-800-555-0147");
    EXPECT_TRUE(supporter->MultiPort);
    EXPECT_EQ(supporter->Channels, 4);
    EXPECT_TRUE(supporter->ChangeButtons);
    EXPECT_TRUE(supporter->bSeries);
    EXPECT_FALSE(supporter->OnBeginCalib());
    EXPECT_FALSE(supporter->OnGetCardString);
    EXPECT_FALSE(supporter->OnGetCalibString);
    EXPECT_FALSE(supporter->OnStopButtonClick);
    EXPECT_FALSE(supporter->OnStartButtonClick);
}

TEST(HelpWiring, TheCreationHandlerReplacesTheIdleHandlerWithTheSupportersWhichBuildsOnce) {
    int earlierHandlerCalls = 0;
    // Set before the window is constructed, so that its creation handler has something to replace.
    // A count of zero afterwards shows that the old handler was dropped, not chained.
    Application->OnIdle = [&](TObject*, bool&) { ++earlierHandlerCalls; };
    MainWindow form(new TMainForm(nullptr));
    form->Show();
    ASSERT_TRUE(harness::PumpUntil([&] { return form->SetSup->HelpForm() != nullptr; }));
    EXPECT_EQ(earlierHandlerCalls, 0);
    // The supporter's handler has removed itself after building, so later idle calls cannot build
    // the windows a second time. It also means that no handler referring to this test's locals is
    // left behind.
    EXPECT_FALSE(Application->OnIdle);

    TSetupSupporter* supporter = form->SetSup;
    EXPECT_EQ(supporter->HeaderLabel()->Caption(), "USB-QUVO-16 Series Settings Program");
    EXPECT_EQ(supporter->HelpForm()->HelpRich->RichText(),
              HelpDocument(THelpWording{"Korvel", "USB-QUVO-16", true, true, false}))
        << "with the option-group note, without the installed-cards paragraph";
    EXPECT_EQ(supporter->TechForm()->TechMemo->GetText(),
              SupportText("Korvel", "between 8 am and 5 pm Pacific Time at 1-800-555-0147"));
    EXPECT_EQ(supporter->PCIForm(), nullptr);
    ASSERT_EQ(form->File1->Count(), 1);
    EXPECT_EQ(form->File1->Items(0), form->Exit2);
    EXPECT_EQ(GetModuleHandleA("TRELWDM.dll"), nullptr) << "the kernel-driver library is never loaded";
}

TEST(HelpWiring, TheHelpCommandsBeforeTheFirstIdleCallDoNothing) {
    // The form is not shown and no messages are pumped, so the idle handler has had no chance to
    // run. The commands must cope with null windows and must not create them.
    MainWindow form(new TMainForm(nullptr));
    form->Howtousethisprogram1->Click();
    form->TechnicalSupport1->Click();
    EXPECT_EQ(form->SetSup->HelpForm(), nullptr);
    EXPECT_EQ(form->SetSup->TechForm(), nullptr);
}

TEST(HelpWiring, TheHelpWindowShowsItselfOnceAndTheHelpMenuShowsBothWindows) {
    MainWindow form(new TMainForm(nullptr));
    form->Show();
    ASSERT_TRUE(harness::PumpUntil([&] { return HelpShowing(*form); })) << "shown without any user action";
    THelpForm* help = form->SetSup->HelpForm();
    // Closing has to hide the window rather than destroy it, because the same pointer is used
    // again below.
    SendMessageA(help->Handle(), WM_CLOSE, 0, 0);
    // Three periods of the supporter's timer, in which a tick that should not come would show it again.
    harness::PumpMessages(300);
    EXPECT_FALSE(HelpShowing(*form)) << "it does not come back by itself";

    // The first round reopens the closed window; the second chooses the command while the window
    // is already visible. Neither may create another one, which the count over Screen's forms
    // confirms.
    for (int choice = 0; choice < 2; ++choice) {
        // A zero high word and a zero lParam make this a menu command. SendMessageA returns after
        // the handler has run, so the result can be checked without pumping.
        SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(form->Howtousethisprogram1->Command(), 0), 0);
        EXPECT_TRUE(HelpShowing(*form)) << "choice " << choice;
        EXPECT_FALSE(help->Modal());
    }
    int helpWindows = 0;
    for (int i = 0; i < Screen->FormCount(); ++i)
        helpWindows += Screen->Forms(i)->ClassNameIs("THelpForm") ? 1 : 0;
    EXPECT_EQ(helpWindows, 1);

    // The support window was built together with the help window but stays hidden until its own
    // command.
    TTechForm* tech = form->SetSup->TechForm();
    EXPECT_FALSE(IsWindowVisible(tech->Handle()));
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(form->TechnicalSupport1->Command(), 0), 0);
    EXPECT_TRUE(IsWindowVisible(tech->Handle()));
    EXPECT_TRUE(HelpShowing(*form)) << "no command hides a window";
}

TEST(HelpWiring, StartHidesTheHelpWindowAndTheTourOpensTheFilterPopupPinned) {
    // Parks the pointer in the bottom left corner of the screen, so that hovering over a circle
    // plays no part in what opens or closes.
    SetCursorPos(0, GetSystemMetrics(SM_CYSCREEN) - 1);
    MainWindow form(new TMainForm(nullptr));
    form->Show();
    ASSERT_TRUE(harness::PumpUntil([&] { return HelpShowing(*form); }));
    // The click is handled before the call returns, so the help window is already hidden and the
    // popup already open at the next lines.
    SendMessageA(form->SetSup->HelpForm()->StartButton->Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(HelpShowing(*form));
    TPopupForm* popup = form->FilterHighlight->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(form->FilterHighlight->Pinned());
    EXPECT_EQ(popup->Caption(), "Filter Jumpers");
    // Time for anything that would close an unpinned popup: the pointer's rest away from it, the idle calls.
    harness::PumpMessages(200);
    EXPECT_TRUE(popup->Visible()) << "it stays on screen";
}

} // namespace
