// HighlightLooks: what the highlight circles of the guide's main window cost, measured on the real window in this
// process. Usage: HighlightLooks <rounds>
//
// First one line about what is measured ("about ..."), then one line per round, times in milliseconds:
//   round <n> decode <ms> looks <ms> change <ms> copy <ms>
// decode  loading the board photograph as Settings does at start: the JPEG resource decoded and handed to a board
//         image's picture.
// looks   rendering the looks of every circle of a fresh main window (three each) from what lies beneath them. A
//         circle renders them in its first paint. The window is shown with its circles hidden; then circle by
//         circle, in painting order, the circle's first paint is timed on a copy of what the window shows beneath
//         it, and the circle is shown. The figure includes one copy of a look per circle. The window's menu is
//         taken off the board image first, so that the menu entries a first paint also registers stay out of it.
// change  one change of state of the largest circle (normal, lit, hot, lit, normal, as entering, the popup's
//         activation and deactivation and its closing bring them) until the new look is on the window. The circle
//         opens no popup here, so that only its look changes.
// copy    one plain copy of that circle's rectangle onto the window: the least a change of state can cost.
// Both end alike, with the window's pending paint done (if a change left one) and the drawing flushed, so that
// what a change leaves to a paint pass counts, and the copy pays the same for finding nothing pending.
// A single change or copy is short and easily disturbed by other work on the machine, so a round times 100 of each,
// alternating the two, and reports the median of each.
#include "BoardPhoto.h"
#include "Stopwatch.h"
#include "template.h"

#include "setupctrls/SetupCtrls.h"

#include "vcl/Forms.h"
#include "vcl/Jpeg.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vcl;
using namespace setupctrls;

namespace {

// Changes of state timed per round: cycles of the four transitions.
const int cyclesPerRound = 25;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Lets the windows handle what is pending, for about this long.
void PumpFor(DWORD milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10)),
                                  QS_ALLINPUT);
    }
}

double MeasureDecode() {
    std::unique_ptr<TBoardImage> board(new TBoardImage(nullptr));
    Stopwatch watch;
    TJPEGImage photo;
    LoadBoardPhoto(photo);
    board->Picture()->SetGraphic(&photo);
    return watch.ElapsedMs();
}

// The main window's creation handler hooks the setup supporter into the idle event; the hook goes with the window.
struct MainWindowDeleter {
    void operator()(TMainForm* form) const {
        Application->OnIdle = nullptr;
        form->Free();
    }
};
using MainWindow = std::unique_ptr<TMainForm, MainWindowDeleter>;

std::vector<TBoardHighlight*> CirclesOn(TBoardImage& image) {
    std::vector<TBoardHighlight*> circles;
    for (int i = 0; i < image.ControlCount(); ++i)
        if (image.Controls(i)->ClassNameIs("TBoardHighlight"))
            circles.push_back(static_cast<TBoardHighlight*>(image.Controls(i)));
    return circles;
}

// A circle's first paint, timed: it renders the circle's looks from what lies beneath it and draws one of them. It
// paints into a bitmap holding what the window shows beneath the circle, as a paint pass of the window would hold
// it at that point.
double FirstPaintMs(TBoardHighlight& circle) {
    const int width = circle.Width();
    const int height = circle.Height();
    TBitmap beneath(width, height);
    HWND window = circle.Parent()->Handle();
    HDC dc = GetDC(window);
    BitBlt(beneath.Canvas().Handle(), 0, 0, width, height, dc, circle.Left(), circle.Top(), SRCCOPY);
    ReleaseDC(window, dc);
    GdiFlush();
    Stopwatch watch;
    circle.PaintTo(beneath.Canvas().Handle());
    GdiFlush();
    const double elapsed = watch.ElapsedMs();
    if (!circle.Prepared())
        throw std::runtime_error("circle " + circle.Name() + " was not prepared by its first paint");
    return elapsed;
}

// A fresh main window on the screen whose circles have all had their first paint; answers the looks' cost.
double OpenMainWindow(MainWindow& form) {
    form.reset(new TMainForm(nullptr));
    TBoardImage& image = *form->BoardImage1;
    image.SetMenu(nullptr);
    std::vector<TBoardHighlight*> circles = CirclesOn(image);
    for (TBoardHighlight* circle : circles)
        circle->SetVisible(false);
    form->Show();
    PumpFor(200);
    image.Update();
    double looks = 0;
    for (TBoardHighlight* circle : circles) {
        looks += FirstPaintMs(*circle);
        // On the window too, where the next circle may find it beneath itself.
        circle->SetVisible(true);
        image.Update();
    }
    return looks;
}

TBoardHighlight& LargestCircle(TBoardImage& image) {
    std::vector<TBoardHighlight*> circles = CirclesOn(image);
    if (circles.empty())
        throw std::runtime_error("the main window has no circles");
    return **std::max_element(circles.begin(), circles.end(), [](TBoardHighlight* a, TBoardHighlight* b) {
        return a->Width() * a->Height() < b->Width() * b->Height();
    });
}

struct Transition {
    const char* look;
    std::function<void(TBoardHighlight&)> change;
    const TBitmap& (TBoardHighlight::*bitmap)() const;
};

const Transition transitions[] = {
    {"lit", [](TBoardHighlight& c) { c.Perform(CM_MOUSEENTER, 0, 0); }, &TBoardHighlight::LitBitmap},
    {"hot", [](TBoardHighlight& c) { c.SetPopupActive(true, true); }, &TBoardHighlight::HotBitmap},
    {"lit", [](TBoardHighlight& c) { c.SetPopupActive(false, true); }, &TBoardHighlight::LitBitmap},
    {"normal", [](TBoardHighlight& c) { c.Unlight(); }, &TBoardHighlight::NormalBitmap},
};

// What the window shows at the circle's centre, against what the look holds there: a change that never reached the
// window would be timed as cheap.
void CheckShown(HWND window, TBoardHighlight& circle, const Transition& transition) {
    const int x = circle.Width() / 2;
    const int y = circle.Height() / 2;
    const uint32_t pixel = (circle.*transition.bitmap)().ScanLine(y)[x];
    const COLORREF expected = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    HDC dc = GetDC(window);
    const COLORREF shown = GetPixel(dc, circle.Left() + x, circle.Top() + y);
    ReleaseDC(window, dc);
    if (shown != expected)
        throw std::runtime_error(std::string("the window does not show the ") + transition.look + " look");
}

struct ChangeAndCopy {
    double change;
    double copy;
};

ChangeAndCopy MeasureChanges(TBoardImage& image, TBoardHighlight& circle) {
    circle.SetCreatePopup(false);
    HWND window = image.Handle();
    const TRect bounds = circle.BoundsRect();
    TBitmap shown;
    shown.Assign(circle.NormalBitmap());
    HDC source = shown.Canvas().Handle();
    std::vector<double> changes;
    std::vector<double> copies;
    for (int cycle = 0; cycle < cyclesPerRound; ++cycle) {
        for (const Transition& transition : transitions) {
            {
                Stopwatch watch;
                HDC dc = GetDC(window);
                BitBlt(dc, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), source, 0, 0, SRCCOPY);
                ReleaseDC(window, dc);
                UpdateWindow(window);
                GdiFlush();
                copies.push_back(watch.ElapsedMs());
            }
            Stopwatch watch;
            transition.change(circle);
            UpdateWindow(window);
            GdiFlush();
            changes.push_back(watch.ElapsedMs());
            if (cycle == 0)
                CheckShown(window, circle, transition);
        }
    }
    return ChangeAndCopy{Median(changes), Median(copies)};
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc == 2 ? std::atoi(argv[1]) : 0;
    if (rounds <= 0) {
        std::fprintf(stderr, "usage: HighlightLooks <rounds>\n");
        return 2;
    }
    try {
        Application->Initialize();
        // The pointer rests far from the window, so that no circle lights up by itself.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        for (int round = 1; round <= rounds; ++round) {
            const double decode = MeasureDecode();
            MainWindow form;
            const double looks = OpenMainWindow(form);
            TBoardHighlight& largest = LargestCircle(*form->BoardImage1);
            if (round == 1)
                std::printf("about %d circles, %d looks; changes of state of %s, %d x %d\n",
                            static_cast<int>(CirclesOn(*form->BoardImage1).size()),
                            3 * static_cast<int>(CirclesOn(*form->BoardImage1).size()), largest.Name().c_str(),
                            largest.Width(), largest.Height());
            const ChangeAndCopy changes = MeasureChanges(*form->BoardImage1, largest);
            std::printf("round %d decode %.3f looks %.3f change %.4f copy %.4f\n", round, decode, looks, changes.change,
                        changes.copy);
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "HighlightLooks: %s\n", error.what());
        return 1;
    }
    return 0;
}
