// The board photograph: a picture control that centres itself in its parent and hosts the highlight circles.
#pragma once

#include "BoardHighlight.h"
#include "Messages.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/Pictures.h"

namespace setupctrls {

// Rounds to the nearest integer, exact halves to the even one (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double value);

class TBoardImage : public vcl::TCustomPanel {
public:
    explicit TBoardImage(vcl::TComponent* owner);
    ~TBoardImage() override;
    const char* ClassName() const override { return "TBoardImage"; }

    // The circle that WM_STARTTOUR acts on; not owned.
    TBoardHighlight* First() const { return FFirst; }
    void SetFirst(TBoardHighlight* circle) { FFirst = circle; }
    // The main menu that the circles on this image extend; not owned.
    vcl::TMainMenu* Menu() const { return FMenu; }
    void SetMenu(vcl::TMainMenu* menu) { FMenu = menu; }
    bool CenterOnForm() const { return FCenterOnForm; }
    void SetCenterOnForm(bool value) { FCenterOnForm = value; }
    bool Scale() const { return FScale; }
    void SetScale(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    // The control's own picture object; assigning copies into it, the object itself is never replaced.
    vcl::TPicture* Picture() const { return FPicture; }
    void SetPicture(const vcl::TPicture& picture);

    double AspectRatio() const { return FAspectRatio; }
    // Where the control stood at its first paint, before any centring; popups are placed relative to it.
    int DesignLeft() const { return FDesignLeft; }
    int DesignTop() const { return FDesignTop; }
    bool DesignPosSaved() const { return FDesignPosSaved; }
    // The rectangle the picture is drawn into.
    vcl::TRect DestRect() const;
    HPALETTE GetPalette() const;
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void WndProc(vcl::TMessage& message) override;

protected:
    void Paint() override;
    void PictureChanged(vcl::TObject* sender);
    // Asks the form to realise the picture's palette; true when that was requested.
    bool DoPaletteChange();

private:
    void WMStartTour(vcl::TMessage& message);
    TBoardHighlight* FFirst = nullptr;
    vcl::TMainMenu* FMenu = nullptr;
    bool FCenterOnForm = true;
    bool FScale = true;
    bool FCenter = false;
    bool FStretch = false;
    bool FTransparent = false;
    vcl::TPicture* FPicture = nullptr;
    double FAspectRatio = 1.0;
    int FDesignLeft = 0;
    int FDesignTop = 0;
    bool FDesignPosSaved = false;
    bool FPainting = false;
};

} // namespace setupctrls
