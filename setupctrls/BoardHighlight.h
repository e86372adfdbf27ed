// The round highlight circle that sits over one part of the board photograph: its looks, its hover and pinning
// with the circles of the same part, its popup window and its menu entry.
#pragma once

#include "HighlightType.h"

#include "vcl/Forms.h"
#include "vcl/Pictures.h"

#include <string>
#include <vector>

namespace setupctrls {

class TBoardImage;
class TPopupForm;
class TRadioPanel;

// A windowless circle, normally a child of a TBoardImage. Its three looks are blended once, at the first run-time
// paint, from what lies beneath it; every later change of state only copies one of them.
class TBoardHighlight : public vcl::TGraphicControl {
public:
    explicit TBoardHighlight(vcl::TComponent* owner);
    ~TBoardHighlight() override;
    const char* ClassName() const override { return "TBoardHighlight"; }

    bool CreatePopup() const { return FCreatePopup; }
    void SetCreatePopup(bool value) { FCreatePopup = value; }
    THighlightType HighlightType() const { return FHighlightType; }
    void SetHighlightType(THighlightType value);
    // The panel shown in the popup. A panel held by a circle of another part is refused (in design mode with a
    // message); circles of the same part may share one.
    TRadioPanel* RadioPanel() const { return FRadioPanel; }
    void SetRadioPanel(TRadioPanel* panel);
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value);

    // The title without ampersands (the popup's caption) and as an identifier (menu entry names).
    const std::string& PopupCaption() const { return FPopupCaption; }
    const std::string& TitleIdent() const { return FTitleIdent; }

    // State, read by the popup, the menus and tests.
    bool Lit() const { return FLit; }
    bool Pinned() const { return FPinned; }
    bool PopupActive() const { return FPopupActive; }
    bool Prepared() const { return FPrepared; }
    TPopupForm* Popup() const { return FPopup; }
    vcl::TMainMenu* BoardMenu() const { return FBoardMenu; }
    const vcl::TBitmap& NormalBitmap() const { return FNormalBitmap; }
    const vcl::TBitmap& HotBitmap() const { return FHotBitmap; }
    const vcl::TBitmap& LitBitmap() const { return FLitBitmap; }

    // Hover, pinning and activation; the popup window and the menus drive the circle through these.
    void Click() override;
    void KeepOpen();
    void KeepOpenAndFocus();
    void SetPopupActive(bool active, bool propagate);
    void PopupClosed(vcl::TObject* sender, vcl::TCloseAction& action);
    void Unlight();

    // Shows the popup window, creating it on first use.
    void ShowPopup();

    // The menu entry and the popup's navigation.
    void CheckMenuItem(bool checked);
    void MenuItemClick(vcl::TObject* sender);
    void PreviousButtonClick(vcl::TObject* sender);
    void NextButtonClick(vcl::TObject* sender);
    void DoneButtonClick(vcl::TObject* sender);

    // To a screen reader the circle is a push button named by its part, which explains it as its popup does; it is
    // hot-tracked while lit and pressed while its group's popup is pinned. Its default action opens and pins the
    // popup as its menu entry does, or closes a pinned one.
    std::string AccessibleName() const override;
    DWORD AccessibleRole() const override;
    DWORD AccessibleState() const override;
    std::string AccessibleDescription() const override;
    std::string AccessibleDefaultAction() const override;
    void DoAccessibleDefaultAction() override;
    // Whether the popup of the circle's group is pinned (or held) while the circle is lit.
    bool GroupPinned() const;

protected:
    friend class TBoardImage;
    void Paint() override;
    void CMMouseEnter(vcl::TMessage& message) override;
    void CMMouseLeave(vcl::TMessage& message) override;

private:
    void RenderLooks();
    // Puts the look of the current state on the screen: at once when the circle is prepared and opaque, otherwise
    // through a repaint.
    void ShowLook();
    void FirstPaintSetup();
    void RegisterMenuItem();
    // The circles that stand for the same part on the same board image, this one included, in child order; empty
    // when the parent is not exactly a TBoardImage.
    std::vector<TBoardHighlight*> Group() const;
    bool IsSiblingOf(const TBoardHighlight& other) const;
    // Tells screen readers of the changes of this circle and its group.
    void GroupAccessibleChanged();
    // The circle's menu entry, looked up by caption in its type menu; nullptr when there is none.
    vcl::TMenuItem* FindMenuItem(vcl::TMenuItem** typeMenu = nullptr) const;
    void ClosePopup();
    // Closes the popup and opens the neighbouring entry's, step places on in the type menu, wrapping around.
    void Navigate(int step);

    vcl::TBitmap FNormalBitmap;
    vcl::TBitmap FHotBitmap;
    vcl::TBitmap FLitBitmap;
    float FNormalIntensity = 0;
    float FHotIntensity = 0;
    float FLitIntensity = 0;
    vcl::TColor FRingColor = 0;
    THighlightType FHighlightType = htOptions;
    bool FLit = false;
    TPopupForm* FPopup = nullptr;
    std::string FTitle;
    std::string FPopupCaption;
    std::string FTitleIdent;
    vcl::TMainMenu* FBoardMenu = nullptr;
    bool FPrepared = false;
    bool FCreatePopup = true;
    bool FPinned = false;
    TRadioPanel* FRadioPanel = nullptr;
    bool FPopupActive = false;
};

} // namespace setupctrls
