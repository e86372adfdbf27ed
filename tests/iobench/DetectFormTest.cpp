// The device selection dialog against the simulated board: its eight lines, status text, Go and Redetect.
#include "BeepRecorder.h"
#include "IoBenchTest.h"

#include "DetectUnit.h"

#include "harness/MessagePump.h"
#include "harness/WindowState.h"

#include <string>
#include <vector>

namespace {

using DetectForm = IoBenchTest;

const char* const ChooseText = "Select the device you want to work with and click Go.";
const char* const CheckInstallationText = "No compatible devices found; your device may not be installed, or may not "
                                          "be installed properly. Click Redetect to check again.";

// Copies the list box's lines in order. Detection writes one line per device index, so element i
// belongs to device i.
std::vector<std::string> Lines(TDetectForm& dialog) {
    std::vector<std::string> lines;
    for (int i = 0; i < dialog.DeviceList->Items().Count(); ++i)
        lines.push_back(dialog.DeviceList->Items()[i]);
    return lines;
}

// The memo shows the text as one line, however the window wraps it.
std::string Status(TDetectForm& dialog) {
    return dialog.StatusMemo->GetText();
}

// The click is sent, not posted, so the button's handler has finished when this returns and the
// result can be checked at once. The pointer is not involved.
void PressButton(vcl::TButton* button) {
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
}

TEST_F(DetectForm, NoDeviceGivesEightEmptyLinesAndAsksToCheckTheInstallation) {
    board_.Configure("");
    harness::Owned<TDetectForm> dialog(new TDetectForm(nullptr));
    std::vector<std::string> expected;
    // Empty indices are listed too, so that a line's number is the device's index.
    for (int i = 0; i < 8; ++i)
        expected.push_back(std::to_string(i) + ": <no device at this index>");
    EXPECT_EQ(Lines(*dialog), expected);
    EXPECT_EQ(Status(*dialog), CheckInstallationText);
    // The table lives outside the dialog, so entries from an earlier test would still show here if
    // building a dialog did not reset them.
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(Compatible[i]) << "index " << i;
}

TEST_F(DetectForm, SupportedDevicesAtZeroAndThreeAreListedAndLineZeroIsSelected) {
    board_.Configure("device 0\nproduct 0x8011\nname USB-QUVO-16\n"
                     "device 3\nproduct 0x801F\nname USB-ZEPR-16\n");
    harness::Owned<TDetectForm> dialog(new TDetectForm(nullptr));
    EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{
                                  "0: USB-QUVO-16",
                                  "1: <no device at this index>",
                                  "2: <no device at this index>",
                                  "3: USB-ZEPR-16",
                                  "4: <no device at this index>",
                                  "5: <no device at this index>",
                                  "6: <no device at this index>",
                                  "7: <no device at this index>",
                              }));
    EXPECT_EQ(Status(*dialog), ChooseText);
    // Both listed devices are supported, and the first of them is selected without any action by
    // the user.
    EXPECT_EQ(dialog->DeviceList->ItemIndex(), 0);
    dialog->Show();
    EXPECT_EQ(dialog->DeviceList->ItemIndex(), 0) << "the selection survives the window's creation";
}

TEST_F(DetectForm, OnlyIdentifiersFrom8010To801FAreSupported) {
    // The identifiers sit at the limits of the range: 0x801F is the last one supported, 0x8020 is
    // one above it and 0x800F is one below 0x8010.
    board_.Configure("device 0\nproduct 0x801F\nname Top\n"
                     "device 1\nproduct 0x8020\nname Above\n"
                     "device 2\nproduct 0x800F\nname Below\n");
    harness::Owned<TDetectForm> dialog(new TDetectForm(nullptr));
    std::vector<std::string> lines = Lines(*dialog);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "0: Top");
    EXPECT_EQ(lines[1], "1: Above <not for this sample>");
    EXPECT_EQ(lines[2], "2: Below <not for this sample>");
    EXPECT_TRUE(Compatible[0]);
    EXPECT_FALSE(Compatible[1]);
    EXPECT_FALSE(Compatible[2]);
    // One supported device is enough for the text that asks for a choice, even with unsupported
    // ones beside it.
    EXPECT_EQ(Status(*dialog), ChooseText);
}

TEST_F(DetectForm, LibraryAnswersThatCannotBeTrustedNeverMakeALineSupported) {
    // Device 0 reports 5 as the length of its name, so only the first five characters, "Short",
    // may appear. It names no product and still counts as supported, so the simulated board's
    // default identifier lies in the range.
    board_.Configure("device 0\nname Short name here\nnamelength 5\n"
                     "device 1\nfail query\n"
                     "device 2\nvanished\n"
                     "device 9\nname Beyond the listed indices\n");
    harness::Owned<TDetectForm> dialog(new TDetectForm(nullptr));
    std::vector<std::string> lines = Lines(*dialog);
    // The last listed index is 7, so device 9 neither adds a line nor changes one.
    EXPECT_EQ(lines.size(), 8u) << "index 9 is not listed";
    EXPECT_EQ(lines[0], "0: Short");
    EXPECT_EQ(lines[1], "1: <device does not answer> <not for this sample>");
    EXPECT_EQ(lines[2], "2: <device does not answer> <not for this sample>");
    EXPECT_TRUE(Compatible[0]);
    EXPECT_FALSE(Compatible[1]);
    EXPECT_FALSE(Compatible[2]);
}

TEST_F(DetectForm, ReportedNameLongerThanTheBufferShowsTheBufferOnly) {
    // The reported length of 300 exceeds the 256 characters of the buffer, so it has to be capped:
    // the line is "0: " and 256 letters, 259 characters in all.
    board_.Configure("device 0\nname " + std::string(256, 'N') + "\nnamelength 300\n");
    harness::Owned<TDetectForm> dialog(new TDetectForm(nullptr));
    EXPECT_EQ(Lines(*dialog)[0], "0: " + std::string(256, 'N'));
    EXPECT_TRUE(Compatible[0]);
}

// A line to select before Go is pressed, where -1 clears the selection. The label names the case
// in a failure message.
struct RefusedGo {
    const char* label;
    int line;
};

TEST_F(DetectForm, GoOnAnUnsupportedEmptyOrUnselectedLineBeepsAndStays) {
    // Device 2 is supported, so the dialog does offer a valid choice and the refusal depends on
    // the selected line alone.
    board_.Configure("device 0\nproduct 0x8020\nname Not for the bench\n"
                     "device 2\nproduct 0x8012\nname Bench board\n");
    const RefusedGo cases[] = {{"unsupported", 0}, {"empty", 1}, {"unselected", -1}};
    for (const RefusedGo& c : cases) {
        SCOPED_TRACE(c.label);
        // A new dialog for each case, so that nothing left by one refusal can affect the next.
        harness::Owned<TDetectForm> dialog(new TDetectForm(nullptr));
        dialog->Show();
        dialog->DeviceList->SetItemIndex(c.line);
        // Created after the dialog is shown, so only beeps caused by Go are counted. It goes at
        // the end of each pass, before the next one is made, as only one may exist at a time.
        BeepRecorder beeps;
        PressButton(dialog->GoButton);
        EXPECT_EQ(beeps.Beeps(), std::vector<UINT>{MB_OK}) << "one default beep";
        // mrNone means that no result was set; any other value would end a modal dialog.
        EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
        EXPECT_TRUE(IsWindowVisible(dialog->Handle()));
    }
}

TEST_F(DetectForm, GoOnTheSupportedPreselectedLineClosesTheModalDialogWithItsIndex) {
    board_.Configure("device 0\nproduct 0x8011\nname First\ndevice 3\nproduct 0x801F\nname Second\n");
    harness::Owned<TDetectForm> dialog(new TDetectForm(nullptr));
    BeepRecorder beeps;
    // ShowModal returns only after the dialog has closed, so the press is scheduled first and runs
    // from the modal loop.
    RunSoon([&] { PressButton(dialog->GoButton); });
    EXPECT_EQ(dialog->ShowModal(), vcl::mrOk);
    EXPECT_EQ(dialog->SelectedDevice, 0);
    EXPECT_TRUE(beeps.Beeps().empty());
    EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
}

TEST_F(DetectForm, ClosingTheWindowCancels) {
    harness::Owned<TDetectForm> dialog(new TDetectForm(nullptr));
    // The close is posted, so the modal loop handles it after this callback has returned.
    RunSoon([&] { PostMessageA(dialog->Handle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(dialog->ShowModal(), vcl::mrCancel);
}

TEST_F(DetectForm, RedetectRebuildsTheListAndLeavesNoLineSelected) {
    board_.Configure("device 0\nproduct 0x8011\nname First\n");
    harness::Owned<TDetectForm> dialog(new TDetectForm(nullptr));
    dialog->Show();
    // Device 0 keeps its name but gets an unsupported identifier, and a supported device 5
    // appears, so one entry has to turn off and another on.
    board_.Configure("device 0\nproduct 0x8020\nname First\ndevice 5\nproduct 0x8013\nname Plugged in later\n");
    PressButton(dialog->DetectButton);
    EXPECT_EQ(dialog->DeviceList->ItemIndex(), -1);
    EXPECT_EQ(Lines(*dialog)[0], "0: First <not for this sample>");
    EXPECT_EQ(Lines(*dialog)[5], "5: Plugged in later");
    EXPECT_FALSE(Compatible[0]) << "the table is rebuilt, not added to";
    EXPECT_TRUE(Compatible[5]);

    BeepRecorder beeps;
    // With no line selected, Go is refused until the user picks one, despite the supported device
    // in the list.
    PressButton(dialog->GoButton);
    EXPECT_EQ(beeps.Beeps().size(), 1u);
    EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
}

TEST_F(DetectForm, LayoutKeepsTheButtonsRightTheStatusBelowAndTheListInBetween) {
    harness::Owned<TDetectForm> dialog(new TDetectForm(nullptr));
    dialog->Show();
    ASSERT_TRUE(harness::PumpUntil([&] { return harness::Painted(dialog->Handle()); }));
    EXPECT_EQ(dialog->Caption(), "TRELUSB Device Selection");
    EXPECT_EQ(dialog->Width(), 329);
    EXPECT_EQ(dialog->Height(), 196);
    // Half of what the screen has left over, by whole-number division: on a width of 1024, (1024 -
    // 329) / 2 gives 347.
    EXPECT_EQ(dialog->Left(), (GetSystemMetrics(SM_CXSCREEN) - 329) / 2);
    EXPECT_EQ(dialog->Top(), (GetSystemMetrics(SM_CYSCREEN) - 196) / 2);

    // The expected places are worked out from the client size, because the frame's thickness
    // depends on the system. The memo takes the bottom 57 pixels over the full width, the panel
    // the right 89 of what remains, and the list the rest.
    const int clientWidth = dialog->ClientWidth();
    const int clientHeight = dialog->ClientHeight();
    const vcl::TRect memo = dialog->StatusMemo->BoundsRect();
    EXPECT_EQ(memo, vcl::TRect::Bounds(0, clientHeight - 57, clientWidth, 57));
    EXPECT_EQ(dialog->Panel1->BoundsRect(), vcl::TRect::Bounds(clientWidth - 89, 0, 89, clientHeight - 57));
    EXPECT_EQ(dialog->DeviceList->BoundsRect(), vcl::TRect::Bounds(0, 0, clientWidth - 89, clientHeight - 57));
    // The buttons are placed relative to the panel: 8 + 73 + 8 fills its width of 89.
    EXPECT_EQ(dialog->GoButton->BoundsRect(), vcl::TRect::Bounds(8, 8, 73, 25));
    EXPECT_EQ(dialog->DetectButton->BoundsRect(), vcl::TRect::Bounds(8, 40, 73, 25));
    EXPECT_EQ(dialog->GoButton->Caption(), "Go");
    EXPECT_EQ(dialog->DetectButton->Caption(), "Redetect");
    EXPECT_TRUE(GetWindowLongA(dialog->StatusMemo->Handle(), GWL_STYLE) & WS_VSCROLL);

    // Tab order differs from the order on the screen: the panel with the buttons comes first, then
    // the list, then the memo.
    EXPECT_EQ(dialog->Panel1->TabOrder(), 0);
    EXPECT_EQ(dialog->DeviceList->TabOrder(), 1);
    EXPECT_EQ(dialog->StatusMemo->TabOrder(), 2);
    EXPECT_LT(dialog->GoButton->TabOrder(), dialog->DetectButton->TabOrder());
    // With Default and Cancel off, neither button answers to Enter or Escape pressed elsewhere in
    // the dialog.
    EXPECT_FALSE(dialog->GoButton->Default() || dialog->GoButton->Cancel() || dialog->DetectButton->Default() ||
                 dialog->DetectButton->Cancel());
}

} // namespace
