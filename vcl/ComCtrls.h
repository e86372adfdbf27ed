// Common controls of the system's control library: the status bar.
#pragma once

#include "Controls.h"

#include <string>

namespace vcl {

// The system status bar with one text panel. It keeps the bounds it is given (no automatic alignment at the
// bottom of its parent), so anchors place it like any other control.
class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* owner);
    const char* ClassName() const override { return "TStatusBar"; }
    // The text of the one panel.
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& text);
    // Whether the panel is drawn with a sunken border.
    bool PanelBevel() const { return FPanelBevel; }
    void SetPanelBevel(bool value);
    // The grip in the bottom-right corner for sizing the window; a change makes the window anew.
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool value);

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;

private:
    void ShowPanel();
    std::string FSimpleText;
    bool FPanelBevel = true;
    bool FSizeGrip = true;
};

} // namespace vcl
