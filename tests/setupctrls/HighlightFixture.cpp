/*
 * Builds a fresh form with a board image and a menu before each test, drives it with pointer moves
 * and window messages, and reads the result back from screen pixels, Windows menus and the
 * components. Tests add their circles and panels first and then call ShowBoard, which lets the
 * circles paint; LookOf compares the screen with the bitmaps prepared by then. GroupState sums up
 * the lit, popup, pin and menu state of a group in one word. Errors reaching the application
 * collect in a shared list that TearDown checks.
 */
#include "HighlightFixture.h"

#include "harness/MessagePump.h"
#include "harness/PointerInput.h"
#include "harness/ScreenCapture.h"
#include "harness/WindowState.h"

#include "vcl/Pictures.h"

#include <sstream>

namespace highlighttest {

using namespace vcl;
using namespace setupctrls;

namespace {

const char* TypeMenuCaption(THighlightType type) {
    switch (type) {
    case htOptions:
        return "&Options";
    case htSettings:
        return "&Settings";
    case htCalibration:
        return "&Calibration";
    }
    return "";
}

// TBitmap pixels have blue in the lowest byte while a COLORREF has red there, so the outer bytes
// change places: 0x00102030 becomes 0x00302010. Without this, colours whose red and blue differ
// would never match a captured pixel.
COLORREF BitmapPixel(const TBitmap& bitmap, int x, int y) {
    // Rows hold blue, green, red and a fourth byte per pixel.
    std::uint32_t pixel = bitmap.ScanLine(y)[x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

std::string MenuText(HMENU menu, int position) {
    // The buffer starts zeroed, so a failed lookup yields an empty string; a caption over 127
    // characters is cut. The ampersand stays in the text.
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

} // namespace

void HighlightFixture::SetUp() {
    SetCursorPos(PointerParking.x, PointerParking.y);
    Application->OnException = [this](TObject*, const std::exception& error) { errors.push_back(error.what()); };

    form = new TForm(nullptr);
    form->SetName("BoardForm");
    form->SetCaption("Board");
    form->SetBounds(0, 0, 700, 500);

    menu = new TMainMenu(form);
    menu->SetName("MainMenu1");
    for (const char* caption : {"&File", "&Help"}) {
        auto* item = new TMenuItem(form);
        item->SetName(caption[1] == 'F' ? "File1" : "Help1");
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    form->SetMenu(menu);

    image = new TBoardImage(form);
    image->SetName("BoardImage1");
    image->SetParent(form);
    image->SetCenterOnForm(false);
    image->SetBounds(BoardLeft, BoardTop, PictureWidth, PictureHeight);
    TBitmap picture(PictureWidth, PictureHeight);
    picture.Canvas().Brush.Color = RGB(128, 128, 128);
    picture.Canvas().FillRect(TRect{0, 0, PictureWidth, PictureHeight});
    image->Picture()->SetGraphic(&picture);
    image->SetMenu(menu);
}

void HighlightFixture::TearDown() {
    // The form goes while the error handler is still set, so errors from its destruction are
    // recorded too, and before the pointer moves, so that the move cannot enter or leave a circle.
    // Clearing the pointer keeps a second call from freeing it again.
    if (form)
        form->Free();
    form = nullptr;
    Application->OnException = nullptr;
    harness::MovePointer(PointerParking);
    EXPECT_TRUE(errors.empty()) << "first error: " << (errors.empty() ? "" : errors.front());
}

// TearDown reports the errors of the ending round before the list is emptied, so each case of a
// loop is judged by itself. Circles and panels added before the call must not be used after it.
void HighlightFixture::Rebuild() {
    TearDown();
    errors.clear();
    SetUp();
}

TBoardHighlight* HighlightFixture::AddCircle(const std::string& name, const std::string& title, THighlightType type,
                                             TRect bounds) {
    auto* circle = new TBoardHighlight(form);
    circle->SetName(name);
    circle->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    circle->SetHighlightType(type);
    circle->SetTitle(title);
    circle->SetParent(image);
    return circle;
}

TRadioPanel* HighlightFixture::AddPanel(const std::string& name, TRect bounds,
                                        std::initializer_list<std::string> lines) {
    auto* panel = new TRadioPanel(form);
    panel->SetName(name);
    panel->SetParent(form);
    panel->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    TStringList text;
    for (const std::string& line : lines)
        text.Add(line);
    panel->SetLines(text);
    return panel;
}

void HighlightFixture::SetBar(const std::vector<std::string>& captions) {
    TMenuItem* bar = menu->Items();
    // Taking the last item each time keeps the index valid while the count shrinks.
    while (bar->Count() > 0)
        bar->Remove(bar->Items(bar->Count() - 1));
    for (const std::string& caption : captions) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        bar->Add(item);
    }
}

void HighlightFixture::ShowBoard() {
    form->Show();
    auto allPrepared = [this] {
        for (int i = 0; i < image->ControlCount(); ++i) {
            auto* circle = dynamic_cast<TBoardHighlight*>(image->Controls(i));
            if (circle && !circle->Prepared())
                return false;
        }
        return true;
    };
    // Waits only for circles directly on this image; with none it succeeds at once. A failed
    // assertion leaves just this function, so the calling test runs on.
    ASSERT_TRUE(harness::PumpUntil(allPrepared)) << "the circles were never painted whole";
    Settle();
}

void HighlightFixture::Settle() {
    if (!harness::PumpUntil([this] { return harness::Painted(image->Handle()); }))
        ADD_FAILURE() << "the board image never finished painting";
}

POINT HighlightFixture::BoardPoint(int x, int y) {
    return harness::ClientToScreenPoint(image->Handle(), x, y);
}

POINT HighlightFixture::CentreOf(TControl* control) {
    TPoint centre = control->ClientToScreen(TPoint{control->Width() / 2, control->Height() / 2});
    return POINT{centre.X, centre.Y};
}

POINT HighlightFixture::AwayOnBoard() {
    return BoardPoint(PictureWidth - 10, 10);
}

std::string HighlightFixture::LookOf(TBoardHighlight* circle) {
    Settle();
    int x = circle->Width() / 2;
    int y = circle->Height() / 2;
    // The circle's centre is turned into image coordinates: a circle in Slot(1) has its centre at
    // (25, 25) and is read at (105, 45). Because the image's window is captured, a circle drawn on
    // top of this one is what gets read.
    COLORREF shown = harness::CaptureClient(image->Handle()).PixelAt(circle->Left() + x, circle->Top() + y);
    const struct {
        const char* name;
        const TBitmap& bitmap;
    } looks[] = {{"normal", circle->NormalBitmap()}, {"lit", circle->LitBitmap()}, {"hot", circle->HotBitmap()}};
    // The first match wins, so looks with the same colour at the centre cannot be told apart. With
    // no match the colour comes back in hex; grey 128 would read "colour 808080".
    for (const auto& look : looks)
        if (BitmapPixel(look.bitmap, x, y) == shown)
            return look.name;
    std::ostringstream found;
    found << "colour " << std::hex << shown;
    return found.str();
}

TMenuItem* HighlightFixture::EntryOf(const std::string& typeCaption, const std::string& title) {
    TMenuItem* bar = menu->Items();
    for (int i = 0; i < bar->Count(); ++i)
        if (bar->Items(i)->Caption() == typeCaption)
            if (TMenuItem* entry = bar->Items(i)->Find(title))
                return entry;
    return nullptr;
}

std::vector<std::string> HighlightFixture::BarCaptions() {
    std::vector<std::string> captions;
    HMENU bar = GetMenu(form->Handle());
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        captions.push_back(MenuText(bar, i));
    return captions;
}

std::vector<std::string> HighlightFixture::EntryCaptions(const std::string& typeCaption) {
    std::vector<std::string> captions;
    HMENU bar = GetMenu(form->Handle());
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        if (MenuText(bar, i) != typeCaption)
            continue;
        HMENU sub = GetSubMenu(bar, i);
        for (int j = 0; sub && j < GetMenuItemCount(sub); ++j)
            captions.push_back(MenuText(sub, j));
        break;
    }
    return captions;
}

bool HighlightFixture::MenuChecked(TMenuItem* item) {
    UINT state = GetMenuState(GetMenu(form->Handle()), item->Command(), MF_BYCOMMAND);
    // GetMenuState answers -1 for an item it cannot find. That value has all bits set, so without
    // the first test a missing item would count as checked.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

void HighlightFixture::ChooseMenuItem(TMenuItem* item) {
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(item->Command(), 0), 0);
    harness::DispatchPending();
}

void HighlightFixture::PressButton(TPopupForm* popup, const char* name) {
    auto* button = PopupControl<TButton>(popup, name);
    ASSERT_NE(button, nullptr) << name;
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    harness::DispatchPending();
}

TRect HighlightFixture::WindowRectInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    // The RECT is passed as its two corner points, hence the count of 2.
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return TRect::FromRECT(r);
}

void HighlightFixture::ResizePopupBy(TPopupForm* popup, int dx, int dy) {
    RECT r;
    GetWindowRect(popup->Handle(), &r);
    SetWindowPos(popup->Handle(), nullptr, 0, 0, r.right - r.left + dx, r.bottom - r.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    harness::DispatchPending();
}

TBoardHighlight* HighlightFixture::OwnerOf(const std::vector<TBoardHighlight*>& group) {
    for (TBoardHighlight* member : group)
        if (member->Popup())
            return member;
    return nullptr;
}

std::vector<TPopupForm*> HighlightFixture::Popups() {
    std::vector<TPopupForm*> popups;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* popup = dynamic_cast<TPopupForm*>(Screen->Forms(i)))
            popups.push_back(popup);
    return popups;
}

// The group must not be empty, and its members should share type and title, because the menu entry
// is looked up from the first one. Held and Pinned differ only in close on leave; Idle is decided
// without regard to pinned. One lit member of two matches no state and gives a text starting "lit
// 1 of 2".
std::string HighlightFixture::GroupState(const std::vector<TBoardHighlight*>& group) {
    int lit = 0;
    for (TBoardHighlight* member : group)
        lit += member->Lit() ? 1 : 0;
    TBoardHighlight* owner = OwnerOf(group);
    TPopupForm* popup = owner ? owner->Popup() : nullptr;
    // The form's flag and the window itself must agree before the popup counts as visible.
    bool visible = popup && popup->Visible() && IsWindowVisible(popup->Handle());
    bool pinned = owner && owner->Pinned();
    bool closeOnLeave = popup && popup->CloseOnLeave();
    TMenuItem* entry = EntryOf(TypeMenuCaption(group.front()->HighlightType()), group.front()->Title());
    bool checked = entry && MenuChecked(entry);

    bool allLit = lit == static_cast<int>(group.size());
    if (lit == 0 && !visible && !closeOnLeave && !checked)
        return "Idle";
    if (allLit && visible && !pinned && !closeOnLeave && !checked)
        return "Shown";
    if (allLit && visible && pinned && closeOnLeave && checked)
        return "Held";
    if (allLit && visible && pinned && !closeOnLeave && checked)
        return "Pinned";
    std::ostringstream found;
    found << "lit " << lit << " of " << group.size() << ", visible " << visible << ", pinned " << pinned
          << ", close on leave " << closeOnLeave << ", checked " << checked;
    return found.str();
}

} // namespace highlighttest
