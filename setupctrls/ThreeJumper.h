// The three-pin jumper block drawn as it looks on the board: a rounded base, three pins and an optional cap.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Pictures.h"

namespace setupctrls {

// Where the cap sits, left and right as seen in the unturned drawing.
enum class TJumperState { jsOpen, jsLeft, jsRight };

// How the horizontal drawing is turned: not at all, half a turn, a quarter counter-clockwise, a quarter clockwise.
enum class TOrientationType { otUp, otDown, otLeft, otRight };

// Whether the base has a black outline.
enum class TBorderStyle { bsNone, bsSingle };

// Where the parts of the unturned drawing lie in a strip of the given size.
struct TJumperGeometry {
    int FirstPin = 0;  // centre column of the first pin
    int MiddlePin = 0; // centre column of the middle pin
    int LastPin = 0;   // centre column of the third pin
    int PinRow = 0;    // centre row of all three pins
    int PinRadius = 0;
    int CapReach = 0; // how far the cap reaches beyond the middle pin's centre
};

TJumperGeometry JumperGeometry(int stripWidth, int stripHeight);

// A windowless three-pin jumper; a click moves the cap to its next position, then fires OnClick.
class TThreeJumper : public vcl::TGraphicControl {
public:
    explicit TThreeJumper(vcl::TComponent* owner);
    const char* ClassName() const override { return "TThreeJumper"; }

    TJumperState JumperState() const { return FJumperState; }
    // jsOpen is refused while AllowOpen is False. Never fires OnClick.
    void SetJumperState(TJumperState value);
    vcl::TColor BaseColor() const { return FBaseColor; }
    void SetBaseColor(vcl::TColor value);
    vcl::TColor PinColor() const { return FPinColor; }
    void SetPinColor(vcl::TColor value);
    vcl::TColor JumperColor() const { return FJumperColor; }
    void SetJumperColor(vcl::TColor value);
    TOrientationType Orientation() const { return FOrientation; }
    // A turn between upright and sideways exchanges Width and Height at the next paint, once the control has painted.
    void SetOrientation(TOrientationType value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool AllowOpen() const { return FAllowOpen; }
    // Forbidding the open position takes the cap out of it onto the left pins.
    void SetAllowOpen(bool value);
    // The labels that name the cap's two positions (jsLeft, jsRight) beside the pins; not owned. Without them the
    // positions are "left" and "right".
    void SetPositionLabels(vcl::TControl* left, vcl::TControl* right);

    void Click() override;

    // To a screen reader the jumper is a push button named after the window it is in, whose value is the cap's
    // position (as its label says, or "open") and whose default action moves the cap as a click does.
    std::string AccessibleName() const override;
    DWORD AccessibleRole() const override;
    std::string AccessibleValue() const override;
    std::string AccessibleDefaultAction() const override;
    void DoAccessibleDefaultAction() override;

protected:
    void Paint() override;
    void Notification(vcl::TComponent* component, TOperation operation) override;

private:
    void DrawStrip();
    void TurnStrip();
    vcl::TColor BackgroundColor() const;

    TOrientationType FOrientation = TOrientationType::otUp;
    TJumperState FJumperState = TJumperState::jsOpen;
    // The unturned drawing, and the drawing turned by Orientation that is shown; both only resized on each paint.
    vcl::TBitmap FDrawing;
    vcl::TBitmap FImage;
    // Orientation changes since the last paint crossed between upright and sideways an odd number of times, so Width
    // and Height still have to be exchanged.
    bool FSwapPending = false;
    // Set at the end of the first paint: a control still being loaded has never painted and keeps its stored size.
    bool FPainted = false;
    vcl::TColor FBaseColor = vcl::clGray;
    vcl::TColor FPinColor = vcl::clYellow;
    vcl::TColor FJumperColor = vcl::clMaroon;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    bool FAllowOpen = true;
    vcl::TControl* FLeftLabel = nullptr;
    vcl::TControl* FRightLabel = nullptr;
};

} // namespace setupctrls
