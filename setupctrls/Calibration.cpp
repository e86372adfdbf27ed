// The setup supporter's calibration run: a pass per timer tick, the channel lists, the warning boxes and the group
// buttons.
#include "SetupSupporter.h"

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace setupctrls {

using namespace vcl;

namespace {
// The list of groups is walked with an 8-bit index.
constexpr size_t MaxChannelGroups = 256;

// Groups hold the addresses of control variables, so the control is looked up at each use. An
// absent address and an empty variable both give null, which callers skip.
template <class T> T* Held(T** variable) {
    return variable ? *variable : nullptr;
}
} // namespace

void TSetupSupporter::StartCalibration(const std::vector<TChannelGroup>& groups) {
    // Indexes 0 to 255 fit in 8 bits, so 256 groups still pass. The check comes before any change,
    // leaving a running calibration as it was.
    if (groups.size() > MaxChannelGroups)
        throw Exception("A calibration run takes at most 256 channel groups");
    FGroups = groups;
    if (ChangeButtons) {
        for (const TChannelGroup& group : FGroups) {
            if (TButton* button = Held(group.GroupButton)) {
                button->OnClick = OnStopButtonClick;
                button->SetCaption("Stop");
            }
        }
    }
    SetCalibrating(true);
}

void TSetupSupporter::SetCalibrating(bool value) {
    if (value == FCalibrating)
        return;
    FCalibrating = value;
    UpdateTimer();
}

// This also works when the timer is already stopped: the buttons return to Start and
// SetCalibrating does nothing.
void TSetupSupporter::EndCalibration() {
    if (ChangeButtons) {
        for (const TChannelGroup& group : FGroups) {
            if (TButton* button = Held(group.GroupButton)) {
                button->OnClick = OnStartButtonClick;
                button->SetCaption("Start");
            }
        }
    }
    SetCalibrating(false);
}

void TSetupSupporter::WriteChannelLine(uint8_t channel, const std::string& text) {
    const std::string line = "Channel " + IntToStr(channel) + "\t" + text;
    // Each group's list receives every channel, with the channel number as the line index: channel
    // 3 goes to index 3.
    for (const TChannelGroup& group : FGroups)
        if (TListBox* list = Held(group.ChannelList))
            list->Items().Put(channel, line);
}

void TSetupSupporter::CalibrationPass() {
    if (FOnBeginCalib)
        FOnBeginCalib(this);
    if (!OnGetCalibString) {
        // The timer stops before the box opens, so no pass runs while it is up.
        SetCalibrating(false);
        Application->MessageBox("Error: calibration begun, but OnGetCalibString isn't assigned.",
                                "OnGetCalibString Not Assigned",
                                MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST);
        EndCalibration();
        return;
    }
    for (const TChannelGroup& group : FGroups)
        if (TControl* control = Held(group.HideControl))
            control->Hide();
    // One flag is handed to all channel calls of the pass. It starts true, so the failure box
    // appears unless it has been cleared by the end.
    bool itsAllBad = true;
    for (int channel = 0; channel < Channels; ++channel) {
        std::string text = OnGetCalibString(this, static_cast<uint8_t>(channel), itsAllBad);
        WriteChannelLine(static_cast<uint8_t>(channel), text);
    }
    if (!itsAllBad)
        return;
    SetCalibrating(false);
    // Cancel is the default button, so pressing Enter ends the run.
    int answer = Application->MessageBox(
        "Total A/D failure. The card may not be installed, or it may be installed at a different base address.",
        "Total A/D failure", MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND | MB_TOPMOST);
    // Retry only restarts the timer: the groups are kept and the buttons still say Stop, because
    // EndCalibration has not run.
    if (answer == IDRETRY)
        SetCalibrating(true);
    else
        EndCalibration();
}

} // namespace setupctrls
