// Standard controls: labels, group boxes, buttons, edits, memos and list boxes.
#pragma once

#include "ExtCtrls.h"
#include "Forms.h"

#include <memory>
#include <string>

namespace vcl {

enum class TTextLayout { tlTop, tlCenter, tlBottom };

// A windowless caption painted by its parent. AutoSize is on by default and fits the control to its text whenever
// the text, font or word wrap changes; sizes given while loading design data stand as given.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    const char* ClassName() const override { return "TLabel"; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // The control whose name for screen readers is this label's caption, as a label beside it names it for the eye.
    TControl* LabelledControl() const override { return FLabelledControl; }
    void SetLabelledControl(TControl* control);

    // Static text named by its caption, as it shows.
    std::string AccessibleName() const override;
    DWORD AccessibleRole() const override;
    DWORD AccessibleState() const override;

protected:
    void Paint() override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    // A right-aligned label keeps its right edge when it fits itself to its text.
    void AdjustSize() override;
    void TextChanged() override;
    void FontChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    UINT DrawTextFlags() const;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FTransparent = false;
    bool FWordWrap = false;
    TControl* FLabelledControl = nullptr;
};

// A frame with a caption that holds other controls.
class TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(TComponent* owner);
    const char* ClassName() const override { return "TGroupBox"; }

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    // Aligned children fill the space inside the frame, below the caption.
    void AlignControls(TRect& rect) override;
};

// The system push button; it owns its click (BN_CLICKED comes back to it).
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    const char* ClassName() const override { return "TButton"; }
    // When not mrNone, a click sets the parent form's modal result.
    TModalResult ModalResult = mrNone;
    // The default button takes Enter (unless another button has the focus) and is drawn with a heavier frame.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    // The cancel button takes Esc.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    void Click() override;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;

private:
    // Enter goes to the focused button, else to the default button; Esc to the cancel button.
    bool TakesDialogKey(WPARAM key);
    bool FDefault = false;
    bool FCancel = false;
};

// The system radio button. Its group is its parent: checking one unchecks the other radio buttons there.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);
    const char* ClassName() const override { return "TRadioButton"; }
    bool Checked() const { return FChecked; }
    // Checking an unchecked button, from code or by the user, unchecks the others of its group and raises its click.
    // An unchanged value does nothing, so a click on the checked button raises nothing either.
    void SetChecked(bool value);

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    void WndProc(TMessage& message) override;

private:
    bool FChecked = false;
};

// What the single-line edit and the memo share: the system "EDIT" class, whose text outlives its window.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);
    const char* ClassName() const override { return "TCustomEdit"; }
    // The text as it stands in the window (the user may have typed) or as set.
    std::string GetText() const override;
    void SetText(const std::string& value) override;
    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;
};

// The system single-line edit.
class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner);
    const char* ClassName() const override { return "TEdit"; }

protected:
    void CreateParams(TCreateParams& params) override;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// The system multi-line edit; Lines reads and writes the window's text.
class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;
    const char* ClassName() const override { return "TMemo"; }
    TStrings& Lines() { return *FLines; }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // Long lines wrap at the memo's width rather than scroll sideways; a change makes the window anew.
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

protected:
    void CreateParams(TCreateParams& params) override;

private:
    class TLines;
    std::unique_ptr<TStrings> FLines;
    TScrollStyle FScrollBars = TScrollStyle::ssNone;
    bool FReadOnly = false;
    bool FWordWrap = true;
};

// The system list box with single selection; Items reads and writes the window's lines.
class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;
    const char* ClassName() const override { return "TListBox"; }
    TStrings& Items() { return *FItems; }
    // Selected line, -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    void WndProc(TMessage& message) override;
    // A new font resets the system's item height: ours is applied again.
    void FontChanged() override;

private:
    class TItems;
    std::unique_ptr<TStrings> FItems;
    int FItemHeight = 13;
    // The lines and selection while there is no window (before it is created and after it is destroyed).
    TStringList FStoredItems;
    int FStoredItemIndex = -1;
};

} // namespace vcl
