// The memo (TMemo): the system multi-line edit, its text seen as lines.
#include "StdCtrls.h"

#include "StdCtrlsText.h"

namespace vcl {

// The memo's text seen as lines: CR LF ends each line.
class TMemo::TLines : public TStrings {
public:
    explicit TLines(TMemo& memo) : FMemo(memo) {}
    int Count() const override { return Parsed().Count(); }
    std::string Get(int index) const override {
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
    if (!WordWrap || horizontal)
        params.Style |= ES_AUTOHSCROLL;
    FShownReadOnly = ReadOnly;
    FShownScrollBars = ScrollBars;
}

void TMemo::ApplyOptions() {
    if (ReadOnly != FShownReadOnly) {
        FShownReadOnly = ReadOnly;
        SendMessageA(FHandle, EM_SETREADONLY, ReadOnly, 0);
    }
    if (ScrollBars != FShownScrollBars) {
        FShownScrollBars = ScrollBars;
        LONG_PTR style = GetWindowLongPtrA(FHandle, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_HSCROLL | WS_VSCROLL);
        if (ScrollBars == TScrollStyle::ssHorizontal || ScrollBars == TScrollStyle::ssBoth)
            style |= WS_HSCROLL;
        if (ScrollBars == TScrollStyle::ssVertical || ScrollBars == TScrollStyle::ssBoth)
            style |= WS_VSCROLL;
        SetWindowLongPtrA(FHandle, GWL_STYLE, style);
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void TMemo::WndProc(TMessage& message) {
    if (FHandle && (ReadOnly != FShownReadOnly || ScrollBars != FShownScrollBars))
        ApplyOptions();
    TCustomEdit::WndProc(message);
}

} // namespace vcl
