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
        // Works on a snapshot of the text, so the index is checked against the same lines that it
        // is then read from.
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
        // One changed line rewrites the memo's whole text, joined again from the parsed lines.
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
    // Fetches and splits the whole text on every call and keeps nothing, so the lines cannot fall
    // out of step with what the user types. A loop over Count and Get therefore parses the text
    // again at each step.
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

// Placed after TLines, whose complete type the unique_ptr needs for deletion.
TMemo::~TMemo() = default;

namespace {
bool HasHorizontal(TScrollStyle bars) {
    return bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth;
}
bool HasVertical(TScrollStyle bars) {
    return bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth;
}
} // namespace

void TMemo::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    if (FReadOnly)
        params.Style |= ES_READONLY;
    if (HasHorizontal(FScrollBars))
        params.Style |= WS_HSCROLL;
    if (HasVertical(FScrollBars))
        params.Style |= WS_VSCROLL;
    // A multi-line edit wraps only without ES_AUTOHSCROLL. A horizontal bar thus overrides
    // FWordWrap: wrapping with ssVertical wraps, wrapping with ssBoth does not.
    if (!FWordWrap || HasHorizontal(FScrollBars))
        params.Style |= ES_AUTOHSCROLL;
}

void TMemo::SetReadOnly(bool value) {
    if (value == FReadOnly)
        return;
    FReadOnly = value;
    // The system's edit can change this while it exists; CreateParams covers a window made later.
    if (FHandle)
        SendMessageA(FHandle, EM_SETREADONLY, value, 0);
}

void TMemo::SetScrollBars(TScrollStyle value) {
    if (value == FScrollBars)
        return;
    FScrollBars = value;
    ChangeWindowStyle(WS_HSCROLL | WS_VSCROLL,
                      (HasHorizontal(value) ? WS_HSCROLL : 0) | (HasVertical(value) ? WS_VSCROLL : 0));
}

void TMemo::SetWordWrap(bool value) {
    if (value == FWordWrap)
        return;
    // Set before the window is made again, because CreateParams reads it to choose the styles.
    FWordWrap = value;
    // The system's edit takes its wrapping only when it is made.
    RecreateWnd();
}

} // namespace vcl
