// The rich-text view on real windows: RTF documents interpreted (colours, bold) and kept across new windows, its
// background colour, read-only behaviour, and where the system library comes from.
#include "vcl/RichEdit.h"
#include "vcl/Forms.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/ScreenCapture.h"
#include "harness/WindowState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace vcl;

namespace {

// Red text on the first line, then the same word plain and in bold, each on a line of its own, in a large font so
// that stroke widths differ clearly.
const char* const Document = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}}"
                             "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\\pard\\f0\\fs40"
                             "{\\cf1 Red words}\\par MMMM\\par{\\b MMMM}\\par}";

// Text beyond 511 characters is cut off; the documents in these tests are far shorter.
std::string WindowText(HWND window) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The limits leave room for smoothed edges of red letters. The grey background (221, 221, 221)
// fails on green and blue.
bool IsRed(COLORREF c) {
    return GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80;
}
// All three channels must be low, so neither the red line nor the grey background counts as ink.
bool IsInk(COLORREF c) {
    return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
}

class RichEditTest : public ::testing::Test {
protected:
    // The form is not shown, so the view has no window yet and a document loaded by a test at
    // first waits in the object.
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->SetBounds(30, 30, 420, 300);
        view = new TRichEdit(form.get());
        view->SetBounds(10, 10, 380, 240);
        view->SetReadOnly(true);
        view->SetScrollBars(TScrollStyle::ssVertical);
        view->SetParent(form.get());
        // A grey that differs from the usual white, so a background left at its default is
        // noticed.
        view->SetColor(static_cast<TColor>(RGB(221, 221, 221)));
    }

    // Shows the form, forces a repaint, waits until it is painted and then captures the view. Load
    // the document before calling this, or it will not be in the picture.
    harness::Capture Pixels() {
        form->Show();
        RedrawWindow(view->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // A timeout records a failure but still captures, so the test goes on and its later checks
        // report as well.
        if (!harness::PumpUntil([this] { return harness::Painted(form->Handle()); }))
            ADD_FAILURE() << "the view never finished painting";
        return harness::CaptureClient(view->Handle());
    }

    // Dark pixels in a band of rows of the view.
    static int InkInRows(const harness::Capture& pixels, int top, int bottom) {
        // The bottom row is excluded, so two bands that meet share no row and no pixel is counted
        // twice.
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < pixels.Width(); ++x)
                count += IsInk(pixels.PixelAt(x, y)) ? 1 : 0;
        return count;
    }

    harness::Owned<TForm> form;
    TRichEdit* view = nullptr;
};

TEST_F(RichEditTest, InterpretsTheDocumentRatherThanShowingItsSource) {
    view->LoadRichText(Document);
    // This comes before the text is read because it shows the form, which gives the view its
    // window.
    harness::Capture pixels = Pixels();
    std::string text = WindowText(view->Handle());
    EXPECT_EQ(text.find("\\rtf"), std::string::npos) << text;
    EXPECT_NE(text.find("Red words"), std::string::npos) << text;

    int red = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            red += IsRed(pixels.PixelAt(x, y)) ? 1 : 0;
    EXPECT_GT(red, 50) << "the colour table's red is drawn";
    // The sample lies near the lower right corner, away from the three short lines at the top
    // left.
    EXPECT_EQ(pixels.PixelAt(pixels.Width() - 30, pixels.Height() - 5), RGB(221, 221, 221)) << "background colour";
}

TEST_F(RichEditTest, TextOutsideABoldGroupIsNotBold) {
    view->LoadRichText(Document);
    harness::Capture pixels = Pixels();
    // Each line is about 32 pixels high at 20 points: line 2 plain, line 3 bold.
    POINTL plainStart{}, boldStart{};
    std::string text = WindowText(view->Handle());
    LRESULT plainIndex = static_cast<LRESULT>(text.find("MMMM"));
    // The search starts four characters after the first match, just past the plain word, so it
    // finds the bold one.
    LRESULT boldIndex = static_cast<LRESULT>(text.find("MMMM", static_cast<size_t>(plainIndex) + 4));
    // A rich edit writes the position into the POINTL passed first and takes the character index
    // second. Only y is used, so any character on the right line would serve.
    SendMessageA(view->Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&plainStart), plainIndex);
    SendMessageA(view->Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&boldStart), boldIndex);
    ASSERT_GT(boldStart.y, plainStart.y);
    // The distance between the two lines serves as the height of both bands. With tops at 34 and
    // 66 it is 32, and the bands cover rows 34 to 65 and 66 to 97.
    int lineHeight = boldStart.y - plainStart.y;
    int plain = InkInRows(pixels, plainStart.y, plainStart.y + lineHeight);
    int bold = InkInRows(pixels, boldStart.y, boldStart.y + lineHeight);
    // Without any plain ink the comparison below would pass on almost nothing.
    EXPECT_GT(plain, 0);
    // Bold needs over a quarter more ink: for 400 plain pixels the limit is 500, and 501 passes.
    // The same word is used on both lines, so only the stroke width differs.
    EXPECT_GT(bold, plain * 5 / 4) << "plain " << plain << ", bold " << bold;
}

TEST_F(RichEditTest, ADocumentLoadedBeforeTheWindowExistsAndOneLoadedAfterAreBothShown) {
    view->LoadRichText(Document);
    EXPECT_FALSE(view->HandleAllocated());
    form->Show();
    EXPECT_NE(WindowText(view->Handle()).find("Red words"), std::string::npos);

    // The bold group splits the sentence in the source, so finding "Second document" whole shows
    // that the groups were interpreted and joined.
    view->LoadRichText("{\\rtf1\\ansi Second {\\b document}\\par}");
    std::string text = WindowText(view->Handle());
    EXPECT_NE(text.find("Second document"), std::string::npos) << text;
    EXPECT_EQ(text.find("Red words"), std::string::npos) << "the content is replaced";
}

TEST_F(RichEditTest, TheDocumentKeepsItsFormattingAcrossANewWindow) {
    view->LoadRichText(Document);
    form->Show();
    harness::Owned<TForm> other(new TForm(nullptr));
    other->SetBounds(30, 30, 420, 300);
    other->Show();
    // The new parent has a window of its own, so the view needs a new window there and its content
    // must be carried over.
    view->SetParent(other.get());
    ASSERT_TRUE(view->HandleAllocated());
    EXPECT_NE(WindowText(view->Handle()).find("Red words"), std::string::npos);
    std::string rtf = view->RichText();
    // The words alone would survive a copy of plain text; the red entry of the colour table shows
    // that the formatting came along.
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0"), std::string::npos) << rtf;
    // The other form is a local and is destroyed before the fixture's form, so the view has to
    // leave it first.
    view->SetParent(form.get());
}

TEST_F(RichEditTest, PlainTextReplacesAWaitingDocument) {
    view->LoadRichText(Document);
    // The document has not reached a window yet. The later call must win, or the form would show
    // the document instead.
    view->SetText("plain words");
    form->Show();
    EXPECT_EQ(WindowText(view->Handle()), "plain words");
}

TEST_F(RichEditTest, AReadOnlyViewRefusesTypingAndLeavesTheDialogKeysToItsWindow) {
    view->LoadRichText(Document);
    form->Show();
    std::string before = WindowText(view->Handle());
    // Sent straight to the window, so the test needs no focus and the control itself decides what
    // to do with the character.
    SendMessageA(view->Handle(), WM_CHAR, 'x', 1);
    EXPECT_EQ(WindowText(view->Handle()), before);
    // With DLGC_WANTALLKEYS or DLGC_WANTTAB set, the view would keep Enter, Esc or Tab from the
    // dialog handling of its form.
    LRESULT code = SendMessageA(view->Handle(), WM_GETDLGCODE, 0, 0);
    EXPECT_FALSE(code & DLGC_WANTALLKEYS);
    EXPECT_FALSE(code & DLGC_WANTTAB);

    view->SetReadOnly(false);
    SendMessageA(view->Handle(), WM_NULL, 0, 0);
    EXPECT_TRUE(SendMessageA(view->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS) << "an editable view keeps Enter";
}

TEST_F(RichEditTest, TheSystemLibraryComesFromTheSystemFolder) {
    form->Show();
    // GetModuleHandle only finds a library that is already loaded, which is why the form, and with
    // it the view's window, is shown first.
    HMODULE library = GetModuleHandleA("riched20.dll");
    ASSERT_NE(library, nullptr);
    char path[MAX_PATH] = "";
    GetModuleFileNameA(library, path, MAX_PATH);
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, MAX_PATH);
    // Compares only the length of the system folder and ignores case, so the module's path has to
    // begin with that folder.
    EXPECT_EQ(_strnicmp(path, folder, std::strlen(folder)), 0) << path;
}

} // namespace
