// A highlight circle's popup window: made once, on first use, then only shown and hidden.
#include "BoardHighlight.h"

#include "BoardImage.h"
#include "PopupForm.h"
#include "RadioPanel.h"

#include "vcl/StdCtrls.h"

#include <algorithm>

namespace setupctrls {

using namespace vcl;

namespace {

// Below the panel: 1 pixel, the memo, 6 pixels, the buttons and the status bar.
constexpr int ColumnBesidesPanelAndMemo = 51;
constexpr int DefaultMemoHeight = 58;
constexpr int MinimumWidth = 194;
constexpr int MinimumHeight = 122;
constexpr int StatusBarHeight = 19;
constexpr int ButtonWidth = 58;
constexpr int ButtonHeight = 25;
// Without a panel the popup opens this far below the board image.
constexpr int GapBelowBoard = 38;

TButton* NewButton(TPopupForm* popup, const char* name, const char* caption, int left, int top, unsigned anchors,
                   TNotifyEvent onClick) {
    auto* button = new TButton(popup);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetParent(popup);
    button->SetBounds(left, top, ButtonWidth, ButtonHeight);
    button->SetAnchors(anchors);
    button->OnClick = std::move(onClick);
    return button;
}

// Keeps the window on the primary screen; a window larger than the screen ends with a negative position.
int KeptOnScreen(int start, int size, int screenSize) {
    if (start < 0)
        return 0;
    if (start + size > screenSize)
        return screenSize - size;
    return start;
}

} // namespace

void TBoardHighlight::ShowPopup() {
    if (FPopup) {
        if (!FPopup->Visible())
            FPinned = false;
        FPopup->Show();
        return;
    }
    // A member of this circle's group that already owns the group's popup keeps the others from making another.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (form->Caption() == FPopupCaption && form->Tag == FHighlightType)
            return;
    }

    auto* popup = new TPopupForm(this);
    FPopup = popup;
    popup->FHighlight = this;
    popup->SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
    popup->SetFormStyle(TFormStyle::fsStayOnTop);
    FPinned = false;

    int memoHeight = DefaultMemoHeight;
    TPoint panelDesign{0, 0};
    if (FRadioPanel) {
        memoHeight = FRadioPanel->MemoHeight;
        popup->OnActivate = FRadioPanel->OnActivate;
        popup->OnDeactivate = FRadioPanel->OnDeactivate;
        panelDesign = TPoint{FRadioPanel->Left(), FRadioPanel->Top()};
        FRadioPanel->SetBounds(0, 0, FRadioPanel->Width(), FRadioPanel->Height());
        FRadioPanel->SetVisible(true);
        popup->SetClientWidth(FRadioPanel->Width());
        popup->SetClientHeight(FRadioPanel->Height() + memoHeight + ColumnBesidesPanelAndMemo);
        FRadioPanel->SetParent(popup);
        FRadioPanel->SetAnchors(FRadioPanel->FinalAnchors());
        FRadioPanel->MarkAdopted();
    } else {
        popup->SetBounds(popup->Left(), popup->Top(), MinimumWidth, DefaultMemoHeight + 64 + StatusBarHeight);
    }

    popup->SetCaption(FPopupCaption);
    popup->SetBounds(popup->Left(), popup->Top(), std::max(popup->Width(), MinimumWidth),
                     std::max(popup->Height(), MinimumHeight));
    // The user may enlarge the window, not shrink it.
    popup->Constraints.MinWidth = popup->Width();
    popup->Constraints.MinHeight = popup->Height();
    popup->Tag = FHighlightType;
    popup->SetPosition(TPosition::poDesigned);

    // The panel's designed place relative to the board image's designed place, moved with the image since.
    TWinControl* parent = Parent();
    int a = 0;
    int b = 0;
    if (parent && parent->ClassNameIs("TBoardImage")) {
        auto* image = static_cast<TBoardImage*>(parent);
        a = image->DesignLeft() - panelDesign.X;
        b = image->DesignTop() - panelDesign.Y;
    }
    if (!FRadioPanel) {
        a = 0;
        b = -((parent ? parent->Height() : 0) + GapBelowBoard);
    }
    int parentLeft = parent ? parent->Left() : 0;
    int parentTop = parent ? parent->Top() : 0;
    popup->SetBounds(parentLeft - a, parentTop - b, popup->Width(), popup->Height());

    popup->OnClose = [this](TObject* sender, TCloseAction& action) { PopupClosed(sender, action); };

    const int clientWidth = popup->ClientWidth();
    const int clientHeight = popup->ClientHeight();
    auto* status = new TStatusBar(popup);
    status->SetName("PopupStatus");
    status->SetParent(popup);
    status->SetBounds(0, clientHeight - StatusBarHeight, clientWidth, StatusBarHeight);
    status->SetAnchors(akLeft | akRight | akBottom);
    status->SetPanelBevel(false);
    popup->PopupStatus = status;

    const int buttonTop = clientHeight - 44;
    NewButton(popup, "PreviousButton", "Previous", 6, buttonTop, akLeft | akBottom,
              [this](TObject* sender) { PreviousButtonClick(sender); });
    // Without a horizontal anchor the Next button keeps its centre at the same fraction of the width.
    NewButton(popup, "NextButton", "Next", (clientWidth - ButtonWidth) / 2, buttonTop, akBottom,
              [this](TObject* sender) { NextButtonClick(sender); });
    TButton* done = NewButton(popup, "DoneButton", "Done", clientWidth - 64, buttonTop, akRight | akBottom,
                              [this](TObject* sender) { DoneButtonClick(sender); });

    auto* memo = new TMemo(popup);
    memo->SetName("StatusMemo");
    memo->SetParent(popup);
    memo->SetBounds(6, done->Top() - 6 - memoHeight, clientWidth - 12, memoHeight);
    memo->SetAnchors(akLeft | akTop | akRight | akBottom);
    memo->SetReadOnly(true);
    memo->SetScrollBars(TScrollStyle::ssVertical);
    // The memo explains the part the window is captioned with; a screen reader names it so.
    memo->SetAccessibleName(FPopupCaption);
    memo->SetText("");
    if (FRadioPanel)
        memo->Lines().Assign(FRadioPanel->Lines());

    popup->SetBounds(KeptOnScreen(popup->Left(), popup->Width(), Screen->Width()),
                     KeptOnScreen(popup->Top(), popup->Height(), Screen->Height()), popup->Width(), popup->Height());

    popup->Show();
    if (FRadioPanel)
        FRadioPanel->SetFocus();
    else
        done->SetFocus();
}

} // namespace setupctrls
