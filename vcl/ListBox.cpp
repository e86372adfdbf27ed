// The list box (TListBox): the system list box; its lines and selection outlive its window.
#include "StdCtrls.h"

#include "StdCtrlsText.h"
#include "SysUtils.h"

#include <algorithm>

namespace vcl {

// The list box's lines: the window's own while it exists, the stored ones otherwise.
class TListBox::TItems : public TStrings {
public:
    explicit TItems(TListBox& listBox) : FListBox(listBox) {}

    int Count() const override {
        if (!Window())
            return FListBox.FStoredItems.Count();
        return static_cast<int>(SendMessageA(Window(), LB_GETCOUNT, 0, 0));
    }

    std::string Get(int index) const override {
        if (index < 0 || index >= Count())
            ListIndexError(index);
        if (!Window())
            return FListBox.FStoredItems.Get(index);
        LRESULT length = SendMessageA(Window(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        // LB_GETTEXT also writes a terminating null, which the reported length leaves out. A line
        // of five characters therefore gets a buffer of six bytes, cut back to five below.
        std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
        LRESULT copied =
            SendMessageA(Window(), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
        return text;
    }

    void Put(int index, const std::string& text) override {
        if (index < 0 || index >= Count())
            ListIndexError(index);
        if (!Window()) {
            FListBox.FStoredItems.Put(index, text);
            return;
        }
        // The system list box has no message that replaces a line's text, so the line is deleted
        // and inserted again. Deleting the selected line loses the selection, hence the saving and
        // restoring around it. For the last of three lines, Delete leaves a count of 2 and Insert
        // at 2 appends.
        int selected = FListBox.ItemIndex();
        Delete(index);
        Insert(index, text);
        FListBox.SetItemIndex(selected);
    }

    void Insert(int index, const std::string& text) override {
        // An index equal to the count is valid here, unlike in the other methods, and appends the
        // line.
        if (index < 0 || index > Count())
            ListIndexError(index);
        if (!Window()) {
            // The selection stays with its line, as in the window.
            FListBox.FStoredItems.Insert(index, text);
            if (FListBox.FStoredItemIndex >= index)
                ++FListBox.FStoredItemIndex;
            return;
        }
        LRESULT result = index == Count()
                             ? SendMessageA(Window(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()))
                             : SendMessageA(Window(), LB_INSERTSTRING, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(text.c_str()));
        // The list box reports failure only through its result, so it is turned into an exception
        // here instead of losing the line silently.
        if (result == LB_ERR || result == LB_ERRSPACE)
            throw Exception("Insufficient space to add a line to the list");
    }

    void Delete(int index) override {
        if (index < 0 || index >= Count())
            ListIndexError(index);
        if (!Window()) {
            FListBox.FStoredItems.Delete(index);
            int& selected = FListBox.FStoredItemIndex;
            if (selected == index)
                selected = -1;
            else if (selected > index)
                --selected;
            return;
        }
        SendMessageA(Window(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    }

    void Clear() override {
        FListBox.FStoredItemIndex = -1;
        if (!Window()) {
            FListBox.FStoredItems.Clear();
            return;
        }
        SendMessageA(Window(), LB_RESETCONTENT, 0, 0);
    }

private:
    // Asked afresh on each use, so the same TItems object switches between stored lines and window
    // as the window comes and goes.
    HWND Window() const { return FListBox.FHandle; }
    TListBox& FListBox;
};

TListBox::TListBox(TComponent* owner) : TWinControl(owner), FItems(std::make_unique<TItems>(*this)) {
    SetCustomPaint(false);
    ExcludeStyle(csCaptureMouse | csClickEvents);
    SetBoundsFields(0, 0, 121, 97);
    SetTabStop(true);
}

// Defined here because the unique_ptr to TItems can only be destroyed where TItems is a complete
// type.
TListBox::~TListBox() = default;

void TListBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.WinClassName = "LISTBOX";
    params.SubclassSystemClass = true;
    // The box keeps its given height instead of shrinking to whole lines.
    params.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER;
}

// Moves the stored lines into the new window and empties the store, so that the lines live in one
// place at a time. The selection comes last, since an index can be selected only once its line
// exists; -1 selects nothing.
void TListBox::HandleCreated() {
    SendMessageA(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
    for (int i = 0; i < FStoredItems.Count(); ++i)
        SendMessageA(FHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FStoredItems.Get(i).c_str()));
    FStoredItems.Clear();
    SendMessageA(FHandle, LB_SETCURSEL, static_cast<WPARAM>(FStoredItemIndex), 0);
}

void TListBox::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CN_COMMAND:
        // The system sends LBN_SELCHANGE for the user's choices but not for LB_SETCURSEL, so
        // SetItemIndex does not cause a Click.
        if (HIWORD(message.WParam) == LBN_SELCHANGE)
            Click();
        message.Result = 0;
        return;
    // Runs while FHandle still names the window, so ItemIndex and FItems read from the system's
    // box. The base class gets the message only afterwards, and HandleCreated later puts the saved
    // lines into the next window.
    case WM_DESTROY: {
        // The lines and selection outlive the window (a new parent makes a new one).
        int selected = ItemIndex();
        TStringList lines;
        lines.Assign(*FItems);
        FStoredItems.Assign(lines);
        FStoredItemIndex = selected;
        break;
    }
    default:
        break;
    }
    TWinControl::WndProc(message);
}

// The height is sent again after the base class has dealt with the font, so FItemHeight has the
// last word over any height the box derives from the new font.
void TListBox::FontChanged() {
    TWinControl::FontChanged();
    if (FHandle)
        SendMessageA(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
}

int TListBox::ItemIndex() const {
    if (!FHandle)
        return FStoredItemIndex;
    LRESULT selected = SendMessageA(FHandle, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void TListBox::SetItemIndex(int index) {
    if (!FHandle) {
        // Without a window, an index outside the stored lines becomes -1, so HandleCreated never
        // selects a missing line.
        FStoredItemIndex = index >= 0 && index < FStoredItems.Count() ? index : -1;
        return;
    }
    SendMessageA(FHandle, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TListBox::SetItemHeight(int height) {
    if (height == FItemHeight || height <= 0)
        return;
    FItemHeight = height;
    if (FHandle) {
        SendMessageA(FHandle, LB_SETITEMHEIGHT, 0, height);
        // LB_SETITEMHEIGHT does not repaint the lines already shown.
        Invalidate();
    }
}

} // namespace vcl
