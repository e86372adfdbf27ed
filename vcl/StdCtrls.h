// Standard controls: labels, group boxes, buttons, edits, memos and list boxes.
#pragma once

#include "ExtCtrls.h"
#include "Forms.h"

#include <memory>
#include <string>

namespace vcl {

enum class TTextLayout { tlTop, tlCenter, tlBottom };

// A windowless caption painted by its parent.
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

protected:
    void Paint() override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void TextChanged() override;

private:
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FTransparent = false;
    bool FWordWrap = false;
};

// A frame with a caption that holds other controls.
class TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(TComponent* owner);
    const char* ClassName() const override { return "TGroupBox"; }

protected:
    void Paint() override;
};

// The system push button; it owns its click (BN_CLICKED comes back to it).
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    const char* ClassName() const override { return "TButton"; }
    // When not mrNone, a click sets the parent form's modal result.
    TModalResult ModalResult = mrNone;
    bool Default = false;
    bool Cancel = false;
    void Click() override;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;
};

// The system single-line edit.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    const char* ClassName() const override { return "TEdit"; }
    // The text as it stands in the window (the user may have typed) or as set.
    std::string GetText() const override;
    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// The system multi-line edit; Lines reads and writes the window's text.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;
    const char* ClassName() const override { return "TMemo"; }
    TStrings& Lines() { return *FLines; }
    std::string GetText() const override;
    TScrollStyle ScrollBars = TScrollStyle::ssNone;
    bool ReadOnly = false;
    bool WordWrap = true;

protected:
    void CreateParams(TCreateParams& params) override;

private:
    std::unique_ptr<TStrings> FLines;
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

private:
    std::unique_ptr<TStrings> FItems;
    int FItemHeight = 13;
};

} // namespace vcl
