// Panels with bevels, and timers.
#pragma once

#include "Controls.h"
#include "Pictures.h"

#include <memory>

namespace vcl {

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// A windowed container of our own class that paints its colour, bevels and caption.
class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* owner);
    const char* ClassName() const override { return "TCustomPanel"; }

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

protected:
    void Paint() override;

private:
    TBevelCut FBevelInner = TBevelCut::bvNone;
    TBevelCut FBevelOuter = TBevelCut::bvRaised;
    int FBevelWidth = 1;
    TAlignment FAlignment = TAlignment::taCenter;
};

class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* owner);
    const char* ClassName() const override { return "TPanel"; }
};

// A windowless control that shows a picture at its own size, from the top-left corner. With AutoSize on it takes the
// picture's size whenever the picture changes.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    const char* ClassName() const override { return "TImage"; }
    // The control's own picture object; assigning copies into it.
    TPicture& Picture() { return FPicture; }
    void SetPicture(const TPicture& picture) { FPicture.Assign(picture); }
    void Loaded() override;
    // A graphic, named only by the program (SetAccessibleName).
    DWORD AccessibleRole() const override;

protected:
    void Paint() override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;

private:
    void PictureChanged();
    TPicture FPicture;
};

// Fires OnTimer every Interval milliseconds while enabled, through a hidden window of its own.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    const char* ClassName() const override { return "TTimer"; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned value);
    TNotifyEvent OnTimer;
    void Loaded() override;

private:
    void UpdateTimer();
    bool FEnabled = true;
    unsigned FInterval = 1000;
    std::unique_ptr<TUtilityWindow> FWindow;
};

} // namespace vcl
