// The bench window against the simulated board: start-up, lamps drawn from the read-back, output clicks, read
// failures and the layout.
#include "IoBenchTest.h"

#include "DetectUnit.h"

#include "harness/MessagePump.h"
#include "harness/PointerInput.h"
#include "harness/WindowState.h"

#include <string>
#include <vector>

namespace {

using BenchWindow = IoBenchTest;
using board::SignalNameCount;
using board::SignalsPerDirection;

constexpr COLORREF Lime = RGB(0, 255, 0);
constexpr COLORREF Red = RGB(255, 0, 0);

// Lamp colours drawn on screen, as a word per side: bit n set when lamp n is lime. Any lamp neither lime nor red
// fails the test.
struct DrawnLamps {
    uint16_t limeOutputs = 0;
    uint16_t limeInputs = 0;
    bool operator==(const DrawnLamps& other) const {
        return limeOutputs == other.limeOutputs && limeInputs == other.limeInputs;
    }
};

// Google Test prints a failed comparison through this operator, so a mismatch shows both words in
// hex. The stream is set back to decimal for whatever follows.
std::ostream& operator<<(std::ostream& out, const DrawnLamps& lamps) {
    return out << std::hex << "outputs lime 0x" << lamps.limeOutputs << ", inputs lime 0x" << lamps.limeInputs
               << std::dec;
}

// Paints whatever is still due, then reads the colours from the screen side rather than from the
// Color properties. Lamps 0 and 15 lime and the rest red give 0x8001.
DrawnLamps ReadLamps(TForm1& bench) {
    bench.Update();
    // Each lamp is a window with an update region of its own, so the lamps are brought up to date
    // one by one after the form.
    for (vcl::TPanel* lamp : bench.OutPanels)
        lamp->Update();
    for (vcl::TPanel* lamp : bench.InPanels)
        lamp->Update();
    DrawnLamps lamps;
    for (int n = 0; n < SignalsPerDirection; ++n) {
        COLORREF output = DrawnColor(bench.OutPanels[n]);
        COLORREF input = DrawnColor(bench.InPanels[n]);
        EXPECT_TRUE(output == Lime || output == Red) << "output lamp " << n << std::hex << " drew 0x" << output;
        EXPECT_TRUE(input == Lime || input == Red) << "input lamp " << n << std::hex << " drew 0x" << input;
        // The comparison is 0 or 1, so only a lime lamp sets its bit. A lamp of a third colour
        // leaves the bit clear, but has already failed the check above.
        lamps.limeOutputs |= static_cast<uint16_t>((output == Lime) << n);
        lamps.limeInputs |= static_cast<uint16_t>((input == Lime) << n);
    }
    return lamps;
}

// For a lamp of 24 x 24 this is its client point (12, 12), turned into screen coordinates for the
// pointer.
POINT LampCentreOnScreen(vcl::TPanel* lamp) {
    return harness::ClientToScreenPoint(lamp->Handle(), lamp->Width() / 2, lamp->Height() / 2);
}

TEST(LampColours, SetBitIsLimeClearBitRedAndTheUnknownStateIsNeither) {
    // A colour value keeps red in the low byte and green in the next: 65280 is 0x00FF00, full
    // green, and 255 is full red.
    EXPECT_EQ(LampColor(true), 65280);
    EXPECT_EQ(LampColor(false), 255);
    EXPECT_NE(UnknownStateColor, vcl::clLime);
    EXPECT_NE(UnknownStateColor, vcl::clRed);
}

TEST_F(BenchWindow, DesignatedBoardNeedsNoDialogAndEveryCallUsesIndexMinusThree) {
    harness::Owned<TForm1> bench = CreateBench();
    EXPECT_EQ(DeviceIndex, -3);
    ShowStill(*bench);
    // Calling the handler directly gives exactly one poll at a known moment, instead of a wait for
    // the 1000 ms timer.
    bench->Timer1Timer(bench->Timer1);
    harness::ClickAt(LampCentreOnScreen(bench->OutPanels[3]));
    // The list is compared whole and in order: one query while the form is built, one read from
    // the tick and one write from the click. An extra call anywhere in between fails the test.
    EXPECT_EQ(board_.Calls(), (std::vector<std::string>{
                                  "QueryDeviceInfo -3 -> 0",
                                  "DIO_ReadAll -3 -> 0",
                                  "DIO_Write1 -3 3 0 -> 0",
                              }));
}

TEST_F(BenchWindow, DeviceChosenInTheDialogIsUsedForEveryCall) {
    board_.Configure("device 0\nproduct 0x8011\nname First\ndevice 3\nproduct 0x801F\nname Second\n");
    // The form's constructor opens the dialog and does not return before it is closed. The choice
    // is therefore scheduled beforehand and made from inside the dialog's own message loop.
    RunSoon([] {
        TDetectForm* dialog = ShownDetectForm();
        ASSERT_NE(dialog, nullptr);
        dialog->DeviceList->SetItemIndex(3);
        SendMessageA(dialog->GoButton->Handle(), BM_CLICK, 0, 0);
    });
    harness::Owned<TForm1> bench(new TForm1(nullptr));
    EXPECT_EQ(DeviceIndex, 3);
    EXPECT_EQ(ShownDetectForm(), nullptr);
    // Drops the calls made during detection, so that only the bench's own use of the board is
    // compared.
    board_.ForgetCalls();
    ShowStill(*bench);
    bench->Timer1Timer(bench->Timer1);
    harness::ClickAt(LampCentreOnScreen(bench->OutPanels[15]));
    EXPECT_EQ(board_.Calls(), (std::vector<std::string>{"DIO_ReadAll 3 -> 0", "DIO_Write1 3 15 0 -> 0"}));
    // The outputs start at 0xFFFF, and writing 0 to signal 15 clears its bit: 0xFFFF - 0x8000 =
    // 0x7FFF.
    EXPECT_EQ(board_.LatchedOutputs(3), 0x7FFF);
}

TEST_F(BenchWindow, LampsStartLimeAndRedThenTheFirstPollShowsTheBoard) {
    // Fixed inputs keep the two sides apart here. Without such a line the simulated inputs follow
    // the outputs, and swapped halves of the read-back would go unnoticed.
    board_.Configure("device 0\ninputs 0x00FE\n");
    board_.LatchOutputs(0x8001);
    harness::Owned<TForm1> bench = CreateBench();
    // No tick is called by hand in this test; the form's own timer has to bring the first poll.
    bench->Show();
    bench->Update();
    EXPECT_EQ(ReadLamps(*bench), (DrawnLamps{0xFFFF, 0x0000})) << "as loaded";

    // Read-back 01 80 FE 00: outputs 0 and 15 lime, inputs 1 to 7 lime, the rest red; drawn after the timer's tick.
    const DrawnLamps expected{0x8001, 0x00FE};
    // Lamp 1 is lime as loaded and its bit is clear in 0x8001, so its turning red shows that the
    // poll has arrived.
    EXPECT_TRUE(harness::PumpUntil([&] { return bench->OutPanels[1]->Color() == vcl::clRed; }));
    EXPECT_EQ(ReadLamps(*bench), expected);
}

TEST_F(BenchWindow, ClickingOutputLampThreeTwiceWritesZeroThenMinusOne) {
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    vcl::TPanel* lamp = bench->OutPanels[3];
    board_.ForgetCalls();

    // The lamp is lime, so the click writes 0 and clears bit 3 of the latched word: 0xFFFF becomes
    // 0xFFF7.
    harness::ClickAt(LampCentreOnScreen(lamp));
    EXPECT_EQ(board_.Calls(), std::vector<std::string>{"DIO_Write1 -3 3 0 -> 0"});
    EXPECT_EQ(board_.LatchedOutputs(), 0xFFF7);
    // The call list above holds no read, so the new colour comes from the click itself and not
    // from a poll.
    EXPECT_EQ(ReadLamps(*bench).limeOutputs, 0xFFF7) << "lamp 3 red at once";

    // A moment apart, as a second click rather than a double click.
    harness::WaitOutDoubleClick();
    harness::ClickAt(LampCentreOnScreen(lamp));
    EXPECT_EQ(board_.Calls(), (std::vector<std::string>{"DIO_Write1 -3 3 0 -> 0", "DIO_Write1 -3 3 -1 -> 0"}));
    EXPECT_EQ(board_.LatchedOutputs(), 0xFFFF);
    EXPECT_EQ(ReadLamps(*bench).limeOutputs, 0xFFFF);
}

TEST_F(BenchWindow, ClickOnAnInputLampOrTheKeyWritesNothing) {
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    board_.ForgetCalls();
    harness::ClickAt(LampCentreOnScreen(bench->InPanels[3]));
    // Panel29 is drawn in the same lime as an output lamp that is set, so a panel's colour alone
    // must not make it write.
    harness::ClickAt(LampCentreOnScreen(bench->Panel29));
    EXPECT_TRUE(board_.Calls().empty());
}

TEST_F(BenchWindow, OnlyLampsWhoseColourChangesAreRepainted) {
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    bench->Timer1Timer(bench->Timer1);
    // Painting everything now empties the update regions, so a region found below stems from the
    // second tick.
    ReadLamps(*bench);

    // 0xFFDF is 0xFFFF with bit 5 cleared, so lamp 5 is the only one to change on either side.
    board_.LatchOutputs(0xFFDF);
    bench->Timer1Timer(bench->Timer1);
    for (int n = 0; n < SignalsPerDirection; ++n) {
        const bool changed = n == 5;
        // GetUpdateRect tells whether painting is due without doing it. This has to be asked
        // before ReadLamps, which paints the lamps and clears the evidence.
        EXPECT_EQ(GetUpdateRect(bench->OutPanels[n]->Handle(), nullptr, FALSE) != FALSE, changed) << "output " << n;
        EXPECT_EQ(GetUpdateRect(bench->InPanels[n]->Handle(), nullptr, FALSE) != FALSE, changed) << "input " << n;
    }
    EXPECT_EQ(ReadLamps(*bench), (DrawnLamps{0xFFDF, 0xFFDF})) << "the inputs loop back";
}

TEST_F(BenchWindow, FailingReadShowsEveryLampGreyUntilAReadSucceeds) {
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    // Differs from the starting 0xFFFF, so the last check can tell a fresh read from the old
    // picture. The latched word outlasts both Configure calls.
    board_.LatchOutputs(0xFFFE);
    board_.Configure("device 0\nfail readall\n");
    bench->Timer1Timer(bench->Timer1);
    bench->Update();
    for (int n = 0; n < SignalsPerDirection; ++n) {
        EXPECT_EQ(DrawnColor(bench->OutPanels[n]), RGB(128, 128, 128)) << "output " << n;
        EXPECT_EQ(DrawnColor(bench->InPanels[n]), RGB(128, 128, 128)) << "input " << n;
    }

    // A grey output lamp is not lime, so a click de-energizes it.
    board_.ForgetCalls();
    harness::ClickAt(LampCentreOnScreen(bench->OutPanels[4]));
    EXPECT_EQ(board_.Calls(), std::vector<std::string>{"DIO_Write1 -3 4 -1 -> 0"});
    // The write succeeds although reads still fail, so this one lamp leaves grey and shows the
    // state just written.
    EXPECT_EQ(DrawnColor(bench->OutPanels[4]), Lime);

    board_.Configure("device 0\n");
    bench->Timer1Timer(bench->Timer1);
    // Bit 4 was set already, so the click changed nothing in the word: only lamp 0 is red, on both
    // sides.
    EXPECT_EQ(ReadLamps(*bench), (DrawnLamps{0xFFFE, 0xFFFE}));
}

TEST_F(BenchWindow, WindowAndKeyAreLaidOutAsDesigned) {
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    EXPECT_EQ(bench->Caption(), "USB-ZEPR and QUVO IoBench");
    EXPECT_EQ(bench->Width(), 707);
    EXPECT_EQ(bench->Height(), 391);
    // Centred with whole-number division: on a screen 1920 wide, (1920 - 707) / 2 gives 606.
    EXPECT_EQ(bench->Left(), (GetSystemMetrics(SM_CXSCREEN) - 707) / 2);
    EXPECT_EQ(bench->Top(), (GetSystemMetrics(SM_CYSCREEN) - 391) / 2);
    EXPECT_EQ(bench->GroupBox1->BoundsRect(), vcl::TRect::Bounds(8, 8, 321, 65));
    EXPECT_EQ(bench->GroupBox3->BoundsRect(), vcl::TRect::Bounds(16, 96, 321, 241));
    EXPECT_EQ(bench->GroupBox2->BoundsRect(), vcl::TRect::Bounds(366, 96, 313, 241));
    EXPECT_EQ(DrawnColor(bench->Panel29), Lime);
    EXPECT_EQ(DrawnColor(bench->Panel30), Red);
    EXPECT_EQ(bench->Timer1->Interval(), 1000u);

    // Tab order: Key, Isolated Inputs, Relay / FET Outputs; the name edits in increasing number inside each box.
    EXPECT_EQ(bench->GroupBox1->TabOrder(), 0);
    EXPECT_EQ(bench->GroupBox2->TabOrder(), 1);
    EXPECT_EQ(bench->GroupBox3->TabOrder(), 2);
    for (int i = 1; i < SignalNameCount; ++i) {
        // The output edits come first in the array and the input edits follow. At this index the
        // neighbour before lies in the other group box, and tab orders compare only within one
        // parent.
        if (i == SignalsPerDirection)
            continue;
        EXPECT_LT(bench->NameEdits[i - 1]->TabOrder(), bench->NameEdits[i]->TabOrder()) << "Edit" << i;
    }
    for (vcl::TPanel* lamp : bench->OutPanels)
        EXPECT_FALSE(lamp->TabStop());
}

// The expected places of one signal's lamps and name edits, relative to their group box. The
// rectangles give left, top, right and bottom, unlike Bounds, which takes a width and a height.
struct RowCase {
    int n;
    vcl::TRect outLamp, outEdit, inLamp, inEdit;
};

TEST_F(BenchWindow, SignalRowsRunBottomUpInTwoColumnsPerBox) {
    harness::Owned<TForm1> bench = CreateBench();
    // The rows at the ends of both columns: signals 0 and 8 at the bottom, 7 and 15 at the top.
    // From top 200 to top 32 are seven steps of 24, the height of a lamp.
    const RowCase rows[] = {
        {0, {47, 200, 71, 224}, {73, 202, 161, 223}, {40, 200, 64, 224}, {65, 202, 153, 223}},
        {7, {47, 32, 71, 56}, {73, 34, 161, 55}, {40, 32, 64, 56}, {65, 34, 153, 55}},
        {8, {184, 200, 208, 224}, {209, 202, 297, 223}, {192, 200, 216, 224}, {217, 202, 305, 223}},
        {15, {184, 32, 208, 56}, {209, 34, 297, 55}, {192, 32, 216, 56}, {217, 34, 305, 55}},
    };
    for (const RowCase& row : rows) {
        SCOPED_TRACE(testing::Message() << "signal " << row.n);
        // The number in a name starts again at 0 in the second column: signal 15 is outPanelB7.
        const std::string column = row.n < 8 ? "A" : "B";
        EXPECT_EQ(bench->OutPanels[row.n]->Name(), "outPanel" + column + std::to_string(row.n % 8));
        EXPECT_EQ(bench->InPanels[row.n]->Name(), "inPanel" + column + std::to_string(row.n % 8));
        EXPECT_EQ(bench->OutPanels[row.n]->Tag, row.n);
        EXPECT_EQ(bench->OutPanels[row.n]->Parent(), bench->GroupBox3);
        EXPECT_EQ(bench->InPanels[row.n]->Parent(), bench->GroupBox2);
        EXPECT_EQ(bench->OutPanels[row.n]->BoundsRect(), row.outLamp);
        EXPECT_EQ(bench->NameEdits[row.n]->BoundsRect(), row.outEdit);
        EXPECT_EQ(bench->InPanels[row.n]->BoundsRect(), row.inLamp);
        EXPECT_EQ(bench->NameEdits[SignalsPerDirection + row.n]->BoundsRect(), row.inEdit);
        // A double raised bevel sets the clickable output lamps apart from the input lamps, which
        // have a single thin one.
        EXPECT_EQ(bench->OutPanels[row.n]->BevelInner(), vcl::TBevelCut::bvRaised);
        EXPECT_EQ(bench->OutPanels[row.n]->BevelOuter(), vcl::TBevelCut::bvRaised);
        EXPECT_EQ(bench->OutPanels[row.n]->BevelWidth(), 2);
        EXPECT_EQ(bench->InPanels[row.n]->BevelInner(), vcl::TBevelCut::bvNone);
        EXPECT_EQ(bench->InPanels[row.n]->BevelOuter(), vcl::TBevelCut::bvRaised);
        EXPECT_EQ(bench->InPanels[row.n]->BevelWidth(), 1);
    }
}

} // namespace
