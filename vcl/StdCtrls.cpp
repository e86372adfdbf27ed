/*
 * Puts the system's BUTTON, EDIT and LISTBOX window classes behind control objects, and measures
 * and paints labels and group boxes with DrawText. For the system classes, CreateParams picks the
 * class and styles, and WndProc turns the notifications that come back as CN_COMMAND into Click or
 * OnChange. Edits and list boxes treat the window as the holder of their content while FHandle is
 * set, and copy it into fields on WM_DESTROY, before the base class sees that message. The button
 * and the memo also compare their options with FShown fields on incoming messages, so a changed
 * option reaches the window with the next message.
 */
#include "StdCtrls.h"

#include "SysUtils.h"

#include <algorithm>

namespace vcl {

namespace {

// A system colour index rather than a fixed colour: ColorToRGB resolves it at each paint, so
// disabled text follows the user's colour scheme.
constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;

// The extent of text drawn with DrawText and these flags in a font; a width limit counts for word breaks only.
SIZE MeasureText(TFont& font, const std::string& text, UINT flags, int widthLimit) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font.Handle());
    // The rectangle's width is the wrapping limit. With DT_WORDBREAK the text is broken at that
    // width and the height grows; without it DrawText widens the rectangle to fit the longest
    // line, so a limit of 0 does no harm. A negative limit counts as 0.
    RECT r{0, 0, std::max(widthLimit, 0), 0};
    // An empty text still takes one line.
    std::string measured = text.empty() ? std::string(" ") : text;
    // DT_CALCRECT makes DrawText only resize the rectangle and draw nothing, so the screen's
    // device context serves for measuring.
    DrawTextA(dc, measured.c_str(), static_cast<int>(measured.size()), &r, flags | DT_CALCRECT);
    // The font is selected out again before the context is released, because the context is shared
    // and the font belongs to the caller.
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

std::string WindowText(HWND window) {
    // GetWindowTextLength leaves out the closing null, so one more byte is reserved for it: "abc"
    // gives 3, a buffer of 4 and a copied count of 3. The reported length may also be larger than
    // the real one, which is why the string is cut to the count that GetWindowText returns.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

[[noreturn]] void ListIndexError(int index) {
    throw Exception("List index out of bounds (" + IntToStr(index) + ")");
}

} // namespace

// ---------------------------------------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBoundsFields(0, 0, 65, 17);
    SetParentColor(true);
    SetAutoSize(true);
}

void TLabel::SetAlignment(TAlignment value) {
    if (value == FAlignment)
        return;
    // Alignment only moves the text inside the label and leaves its extent as it was, so a repaint
    // is enough. The same holds for the layout and the transparency.
    FAlignment = value;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
    if (value == FLayout)
        return;
    FLayout = value;
    Invalidate();
}

void TLabel::SetTransparent(bool value) {
    if (value == FTransparent)
        return;
    FTransparent = value;
    Invalidate();
}

void TLabel::SetWordWrap(bool value) {
    if (value == FWordWrap)
        return;
    FWordWrap = value;
    // Wrapping changes the extent of the text, so the label is fitted again before it is
    // repainted.
    AdjustSize();
    Invalidate();
}

// Both Paint and CanAutoSize take their flags from here, so the text is measured the way it is
// drawn. The table is indexed by the alignment's numeric value, so its order must stay that of
// TAlignment. DT_NOPREFIX is not set, so an ampersand underlines the character after it instead of
// showing.
UINT TLabel::DrawTextFlags() const {
    static const UINT horizontal[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return horizontal[static_cast<int>(FAlignment)] | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
}

void TLabel::Paint() {
    TCanvas& canvas = Canvas();
    TRect client = ClientRect();
    // A transparent label skips the fill and leaves what is already painted behind it.
    if (!FTransparent) {
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Brush.Color = Color();
        canvas.FillRect(client);
    }
    std::string text = Caption();
    if (text.empty())
        return;
    UINT flags = DrawTextFlags();
    // DrawText can centre or bottom-align by itself only for a single line, so the height is
    // measured and the top moved by hand. In a client area 40 high, text 16 high starts at 12 when
    // centred and at 24 at the bottom. Text taller than the label gets a negative offset and is
    // cut at the top.
    SIZE extent = MeasureText(Font(), text, flags, client.Width());
    RECT r = client.ToRECT();
    if (FLayout == TTextLayout::tlCenter)
        r.top += (client.Height() - extent.cy) / 2;
    else if (FLayout == TTextLayout::tlBottom)
        r.top += client.Height() - extent.cy;
    HDC dc = canvas.Handle();
    HGDIOBJ oldFont = SelectObject(dc, Font().Handle());
    // Without this, DrawText would fill the background behind the characters and spoil a
    // transparent label.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
    // The context must not keep the label's font selected, as the font's handle may be replaced
    // while the context lives on.
    SelectObject(dc, oldFont);
}

// Changes only the sides that alignment leaves free. A label aligned to the top keeps its width
// and takes its height from the text, one aligned to the left does the reverse, and alClient keeps
// both. With word wrap the width is the input and only the height can follow, so the present width
// is passed as the limit.
bool TLabel::CanAutoSize(int& newWidth, int& newHeight) {
    SIZE extent = MeasureText(Font(), Caption(), DrawTextFlags(), FWordWrap ? Width() : 0);
    TAlign align = Align();
    if (align != TAlign::alTop && align != TAlign::alBottom && align != TAlign::alClient && !FWordWrap)
        newWidth = extent.cx;
    if (align != TAlign::alLeft && align != TAlign::alRight && align != TAlign::alClient)
        newHeight = extent.cy;
    return true;
}

void TLabel::AdjustSize() {
    if (!AutoSize() || IsLoading())
        return;
    int width = Width();
    int height = Height();
    if (!CanAutoSize(width, height))
        return;
    // Moving the left edge by the difference in width holds the right edge: a label at 100 that
    // shrinks from 80 to 50 moves to 130 and still ends at 180. An aligned label is left where its
    // alignment put it.
    int left = Left();
    if (FAlignment == TAlignment::taRightJustify && Align() == TAlign::alNone)
        left += Width() - width;
    SetBounds(left, Top(), width, height);
}

void TLabel::TextChanged() {
    AdjustSize();
}

void TLabel::FontChanged() {
    AdjustSize();
    TGraphicControl::FontChanged();
}

// ---------------------------------------------------------------------------------------------- TGroupBox

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
    IncludeStyle(csAcceptsControls);
    SetBoundsFields(0, 0, 185, 105);
    SetColor(clBtnFace);
    SetParentColor(true);
}

void TGroupBox::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    // Keyboard navigation walks into the box's own controls.
    params.ExStyle |= WS_EX_CONTROLPARENT;
}

void TGroupBox::Paint() {
    TCanvas& canvas = Canvas();
    HDC dc = canvas.Handle();
    std::string caption = Caption();
    // An empty caption still measures one line high, so the frame's top edge stays at the same
    // height with or without a caption.
    SIZE extent = MeasureText(Font(), caption, DT_SINGLELINE, 0);
    RECT frame = ClientRect().ToRECT();
    // The top edge runs through the middle of the caption: with text 16 high, the frame starts at
    // 8.
    frame.top = extent.cy / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (caption.empty())
        return;
    // The caption interrupts the top edge of the frame.
    RECT text{8, 0, 8 + extent.cx, extent.cy};
    // The frame is already drawn, so the strip behind the caption is filled with the box's colour
    // to break the line, 2 pixels wider than the text on both sides. A caption 50 wide takes 8 to
    // 58 and clears 6 to 60.
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(TRect{text.left - 2, text.top, text.right + 2, text.bottom});
    HGDIOBJ oldFont = SelectObject(dc, Font().Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_LEFT);
    SelectObject(dc, oldFont);
}

void TGroupBox::AlignControls(TRect& rect) {
    // One line's height is measured from a fixed character, so the children's area does not depend
    // on the caption. With a line of 16, a box of 185 by 105 leaves its children 2 to 183 across
    // and 18 to 103 down. The rectangle is narrowed before the base class places the children in
    // it.
    rect.Top += MeasureText(Font(), "0", DT_SINGLELINE, 0).cy;
    rect = TRect{rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
    TCustomControl::AlignControls(rect);
}

// ---------------------------------------------------------------------------------------------- TButton

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetCustomPaint(false);
    // The system button captures the pointer and reports its own click (BN_CLICKED).
    ExcludeStyle(csCaptureMouse | csClickEvents);
    SetBoundsFields(0, 0, 75, 25);
    SetColor(clBtnFace);
    TabStop = true;
}

void TButton::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.SubclassSystemClass = true;
    params.Style |= Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Records the style the window is created with, so that WndProc sends BM_SETSTYLE only after a
    // later change.
    FShownAsDefault = Default;
}

void TButton::Click() {
    // The modal result is set before the base class's click runs, so code that runs there finds it
    // in place and can still replace it. A button with no parent form skips this step.
    if (ModalResult != mrNone) {
        if (TCustomForm* form = GetParentForm(this))
            form->SetModalResult(ModalResult);
    }
    TWinControl::Click();
}

// A hidden or disabled button takes no key, even when it is the default or cancel button. WndProc
// asks this for CM_DIALOGKEY and clicks the button on true.
bool TButton::TakesDialogKey(WPARAM key) {
    if (!IsShowing() || !Enabled())
        return false;
    if (key == VK_ESCAPE)
        return Cancel;
    if (key != VK_RETURN)
        return false;
    // The focused button takes Enter whether or not it is the default one. With the focus in an
    // edit, the cast below gives null and the default button takes the key; with the focus on
    // another TButton, it leaves the key to that one.
    if (Focused())
        return true;
    // A focused button takes Enter in place of the default one.
    return Default && !dynamic_cast<TButton*>(FindControl(GetFocus()));
}

void TButton::WndProc(TMessage& message) {
    if (FHandle && Default != FShownAsDefault) {
        // The field is updated before the message is sent: BM_SETSTYLE comes back through this
        // same WndProc, and a value that still differed would send it again without end.
        FShownAsDefault = Default;
        SendMessageA(FHandle, BM_SETSTYLE, Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
    switch (message.Msg) {
    case CN_COMMAND:
        if (HIWORD(message.WParam) == BN_CLICKED)
            Click();
        message.Result = 0;
        return;
    case CM_DIALOGKEY:
        // A result of 1 tells the sender that the key was used; 0 leaves it free for another
        // control.
        message.Result = TakesDialogKey(message.WParam) ? 1 : 0;
        if (message.Result)
            Click();
        return;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

// ---------------------------------------------------------------------------------------------- TRadioButton

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    SetCustomPaint(false);
    // The system button reports its own click (BN_CLICKED).
    ExcludeStyle(csCaptureMouse | csClickEvents);
    SetBoundsFields(0, 0, 113, 17);
    SetColor(clBtnFace);
    SetParentColor(true);
}

void TRadioButton::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.SubclassSystemClass = true;
    // Not the automatic kind: the checked state is ours, the window only shows it.
    params.Style |= BS_RADIOBUTTON;
}

void TRadioButton::HandleCreated() {
    // A state set before the window existed is shown now; the window itself starts unchecked.
    SendMessageA(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The order matters. The new state is stored first, then shown, then the siblings are unchecked,
// and only then is the click raised, so a click handler sees exactly this button checked among the
// radio buttons of its parent. If A is checked and B is clicked, B is set, A is cleared without a
// click, and B's click follows.
void TRadioButton::SetChecked(bool value) {
    if (value == FChecked)
        return;
    FChecked = value;
    if (FHandle)
        SendMessageA(FHandle, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    // Unchecking ends here, which also stops the recursion: a sibling cleared by the loop below
    // does not go on to its own siblings.
    if (!value)
        return;
    if (FParent) {
        for (int i = 0; i < FParent->ControlCount(); ++i) {
            auto* sibling = dynamic_cast<TRadioButton*>(FParent->Controls(i));
            if (sibling && sibling != this)
                sibling->SetChecked(false);
        }
    }
    Click();
}

void TRadioButton::WndProc(TMessage& message) {
    if (message.Msg == CN_COMMAND) {
        // A click, or the focus arriving on an unchecked button, checks it.
        if (HIWORD(message.WParam) == BN_CLICKED)
            SetChecked(true);
        message.Result = 0;
        return;
    }
    TWinControl::WndProc(message);
}

// ---------------------------------------------------------------------------------------------- TCustomEdit

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetCustomPaint(false);
    // The click style stays on, unlike for the button and the list box, because the system edit
    // sends no click notification of its own.
    ExcludeStyle(csCaptureMouse);
    TabStop = true;
}

void TCustomEdit::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.WinClassName = "EDIT";
    params.SubclassSystemClass = true;
    params.Style |= ES_LEFT;
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

std::string TCustomEdit::GetText() const {
    // The window's text wins while there is one; FText serves before it is created and after it is
    // destroyed.
    return FHandle ? WindowText(FHandle) : FText;
}

void TCustomEdit::SetText(const std::string& value) {
    // What the user typed counts as the current text, so that setting the old text again is not skipped.
    FText = GetText();
    TWinControl::SetText(value);
}

void TCustomEdit::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CN_COMMAND:
        if (HIWORD(message.WParam) == EN_CHANGE) {
            // FText is brought up to date before OnChange runs, so the handler finds the field and
            // the window in agreement.
            FText = WindowText(FHandle);
            if (OnChange)
                OnChange(this);
        }
        message.Result = 0;
        return;
    case WM_DESTROY:
        // The text outlives the window (a new parent makes a new one).
        FText = WindowText(FHandle);
        break;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

// ---------------------------------------------------------------------------------------------- TEdit

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {
    SetBoundsFields(0, 0, 121, 21);
}

void TEdit::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_AUTOHSCROLL;
}

// ---------------------------------------------------------------------------------------------- TMemo

// The memo's text seen as lines: CR LF ends each line.
class TMemo::TLines : public TStrings {
public:
    explicit TLines(TMemo& memo) : FMemo(memo) {}
    int Count() const override { return Parsed().Count(); }
    std::string Get(int index) const override {
        // The lines are not stored: each call splits the memo's whole text again, and a change
        // writes the whole text back through SetText. A loop over Get therefore parses the text
        // once per line, so long texts are better copied into a TStringList first.
        TStringList lines = Parsed();
        if (index < 0 || index >= lines.Count())
            ListIndexError(index);
        return lines.Get(index);
    }
    void Put(int index, const std::string& text) override {
        TStringList lines = Parsed();
        if (index < 0 || index >= lines.Count())
            ListIndexError(index);
        lines.Put(index, text);
        FMemo.SetText(lines.Text());
    }
    void Insert(int index, const std::string& text) override {
        TStringList lines = Parsed();
        lines.Insert(index, text);
        FMemo.SetText(lines.Text());
    }
    void Delete(int index) override {
        TStringList lines = Parsed();
        lines.Delete(index);
        FMemo.SetText(lines.Text());
    }
    void Clear() override { FMemo.SetText(""); }

private:
    TStringList Parsed() const {
        TStringList lines;
        lines.SetText(FMemo.GetText());
        return lines;
    }
    TMemo& FMemo;
};

// TLines only keeps the reference here, so it can be made before the memo's constructor has
// finished.
TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), FLines(std::make_unique<TLines>(*this)) {
    SetBoundsFields(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

void TMemo::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    if (ReadOnly)
        params.Style |= ES_READONLY;
    bool horizontal = ScrollBars == TScrollStyle::ssHorizontal || ScrollBars == TScrollStyle::ssBoth;
    bool vertical = ScrollBars == TScrollStyle::ssVertical || ScrollBars == TScrollStyle::ssBoth;
    if (horizontal)
        params.Style |= WS_HSCROLL;
    if (vertical)
        params.Style |= WS_VSCROLL;
    // A multi-line edit wraps unless ES_AUTOHSCROLL is set. A horizontal bar is of use only for
    // unwrapped lines, so it turns wrapping off even when WordWrap is true: ssBoth with WordWrap
    // gives both bars and no wrapping.
    if (!WordWrap || horizontal)
        params.Style |= ES_AUTOHSCROLL;
    // The created state is recorded so that WndProc calls ApplyOptions only for later changes.
    FShownReadOnly = ReadOnly;
    FShownScrollBars = ScrollBars;
}

void TMemo::ApplyOptions() {
    if (ReadOnly != FShownReadOnly) {
        // Both FShown fields are set before the window is touched, since the messages sent here
        // pass through WndProc again and would otherwise re-enter this method.
        FShownReadOnly = ReadOnly;
        SendMessageA(FHandle, EM_SETREADONLY, ReadOnly, 0);
    }
    if (ScrollBars != FShownScrollBars) {
        FShownScrollBars = ScrollBars;
        // Both bar bits are cleared first and then set as needed, so going from ssBoth to
        // ssVertical drops the horizontal one. The other style bits are kept.
        LONG_PTR style = GetWindowLongPtrA(FHandle, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_HSCROLL | WS_VSCROLL);
        if (ScrollBars == TScrollStyle::ssHorizontal || ScrollBars == TScrollStyle::ssBoth)
            style |= WS_HSCROLL;
        if (ScrollBars == TScrollStyle::ssVertical || ScrollBars == TScrollStyle::ssBoth)
            style |= WS_VSCROLL;
        SetWindowLongPtrA(FHandle, GWL_STYLE, style);
        // The system keeps the old frame after a style change until SWP_FRAMECHANGED makes it work
        // out the client area anew; position, size and order stay as they are.
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void TMemo::WndProc(TMessage& message) {
    if (FHandle && (ReadOnly != FShownReadOnly || ScrollBars != FShownScrollBars))
        ApplyOptions();
    TCustomEdit::WndProc(message);
}

// ---------------------------------------------------------------------------------------------- TListBox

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
        // LB_GETTEXTLEN leaves out the closing null that LB_GETTEXT writes, hence the extra byte,
        // which the resize below drops again.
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
        // The list box has no message to replace a line, so it is deleted and inserted again.
        // Deleting the selected line clears the selection, so the index is read before and set
        // after. When the last of three lines is replaced, the count falls to 2 and index 2
        // becomes an append.
        int selected = FListBox.ItemIndex();
        Delete(index);
        Insert(index, text);
        FListBox.SetItemIndex(selected);
    }

    void Insert(int index, const std::string& text) override {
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
    HWND Window() const { return FListBox.FHandle; }
    TListBox& FListBox;
};

TListBox::TListBox(TComponent* owner) : TWinControl(owner), FItems(std::make_unique<TItems>(*this)) {
    SetCustomPaint(false);
    ExcludeStyle(csCaptureMouse | csClickEvents);
    SetBoundsFields(0, 0, 121, 97);
    TabStop = true;
}

TListBox::~TListBox() = default;

void TListBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.WinClassName = "LISTBOX";
    params.SubclassSystemClass = true;
    // The box keeps its given height instead of shrinking to whole lines.
    params.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER;
}

void TListBox::HandleCreated() {
    // The stored lines go into the window in order and are then dropped, since the window holds
    // them from here on. The selection comes last because its index needs the lines to be there;
    // -1 selects nothing.
    SendMessageA(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
    for (int i = 0; i < FStoredItems.Count(); ++i)
        SendMessageA(FHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FStoredItems.Get(i).c_str()));
    FStoredItems.Clear();
    SendMessageA(FHandle, LB_SETCURSEL, static_cast<WPARAM>(FStoredItemIndex), 0);
}

void TListBox::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CN_COMMAND:
        if (HIWORD(message.WParam) == LBN_SELCHANGE)
            Click();
        message.Result = 0;
        return;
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

void TListBox::FontChanged() {
    // The base class goes first, so that our item height is the last one set.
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
        // Without a window an index outside the stored lines becomes -1, so the lines must be
        // added before the selection is set.
        FStoredItemIndex = index >= 0 && index < FStoredItems.Count() ? index : -1;
        return;
    }
    // LB_SETCURSEL sends no LBN_SELCHANGE, so a selection made from code raises no Click, unlike
    // the radio button's SetChecked.
    SendMessageA(FHandle, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TListBox::SetItemHeight(int height) {
    // Heights of 0 or less are ignored. Without a window the value is only stored, and
    // HandleCreated applies it.
    if (height == FItemHeight || height <= 0)
        return;
    FItemHeight = height;
    if (FHandle) {
        SendMessageA(FHandle, LB_SETITEMHEIGHT, 0, height);
        Invalidate();
    }
}

} // namespace vcl
