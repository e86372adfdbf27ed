// The content of one highlight circle's popup: the explanation text and any controls for that part of the board.
#pragma once

#include "vcl/ExtCtrls.h"

#include <functional>

namespace setupctrls {

using TRadioPanelChangeEvent = std::function<void(vcl::TObject* sender)>;

// Laid out on the main window, where its place fixes where the popup appears; invisible there. The circle's popup
// moves it in when the popup is first built ("adopts" it), and it stays there for the rest of the run.
class TRadioPanel : public vcl::TCustomPanel {
public:
    explicit TRadioPanel(vcl::TComponent* owner);
    const char* ClassName() const override { return "TRadioPanel"; }

    // Stored with the design data; nothing reads it.
    bool RadioEnabled = false;
    // The explanation, one entry per paragraph; the popup shows it in its status memo.
    vcl::TStrings& Lines() { return FLines; }
    const vcl::TStrings& Lines() const { return FLines; }
    // Takes a copy of the entries: later changes to the given list do not reach the panel.
    void SetLines(const vcl::TStrings& lines) { FLines.Assign(lines); }
    // Height of the status memo that the popup places below the panel.
    int MemoHeight = 58;
    // The anchors the panel takes once it sits in its popup; before that it stays anchored left and top.
    unsigned FinalAnchors() const { return FFinalAnchors; }
    void SetFinalAnchors(unsigned anchors);
    bool Adopted() const { return FAdopted; }
    // Called by the popup that has taken the panel in; from then on FinalAnchors applies at once.
    void MarkAdopted() { FAdopted = true; }

    // Stored with the design data; nothing fires it.
    TRadioPanelChangeEvent OnRadioChange;
    // Handed over to the popup, which fires them when it becomes or stops being the active form.
    vcl::TNotifyEvent OnActivate;
    vcl::TNotifyEvent OnDeactivate;

protected:
    void Paint() override;

private:
    vcl::TStringList FLines;
    unsigned FFinalAnchors = vcl::akLeft | vcl::akTop;
    bool FAdopted = false;
    bool FDesignHidden = false;
};

} // namespace setupctrls
