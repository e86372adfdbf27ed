// The setup supporter: a non-visual component of the guide's main window that carries the product's wording and,
// at the first idle moment, builds the header label, the help, technical-support and installed-cards windows. Its
// hidden timer window shows the help window once and drives calibration runs.
#pragma once

#include "SupporterForms.h"

#include "vcl/Classes.h"
#include "vcl/StdCtrls.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace setupctrls {

// Gives the text line of one installed card (counted from 0); an empty text adds no line.
using TPCIEvent = std::function<std::string(vcl::TObject* sender, int32_t cardIndex)>;
// Gives the text of one channel (counted from 0) in a calibration pass; clears itsAllBad when the reading is usable.
using TCalibEvent = std::function<std::string(vcl::TObject* sender, uint8_t channel, bool& itsAllBad)>;

// One group of channels in a calibration run. Each member points at the variable that holds the control, not at the
// control: every use reads the variable afresh, and a variable that holds no control is passed over.
struct TChannelGroup {
    // Line n of this list shows channel n; the list needs one line per channel.
    vcl::TListBox** ChannelList = nullptr;
    // The group's button: "Stop" while a run goes on, "Start" once it ends (with ChangeButtons).
    vcl::TButton** GroupButton = nullptr;
    // Hidden at every pass.
    vcl::TControl** HideControl = nullptr;
    // The application's own value for the group; the supporter never reads it.
    intptr_t Tag = 0;
};

class TSetupSupporter : public vcl::TComponent {
public:
    // Creates the hidden timer window, in design mode too.
    explicit TSetupSupporter(vcl::TComponent* owner);
    // Stops the timer and destroys the timer window.
    ~TSetupSupporter() override;
    const char* ClassName() const override { return "TSetupSupporter"; }

    std::string CompanyName;
    std::string CardNameA;
    std::string CardNameB;
    // The card name shown everywhere is CardNameB when set, else CardNameA.
    bool UseCardNameB = false;
    std::string CallHow;
    // Adds the option-group note to the help text.
    bool MultiPort = false;
    // Channels polled per calibration pass.
    uint8_t Channels = 8;
    // Group buttons are reset when a calibration run ends.
    bool ChangeButtons = true;
    // Adds " Series" after the card name in titles.
    bool bSeries = true;
    // Called at the start of every calibration pass. Assigning it restarts the timer's period.
    const vcl::TNotifyEvent& OnBeginCalib() const { return FOnBeginCalib; }
    void SetOnBeginCalib(vcl::TNotifyEvent handler);
    // Assigned: card listing is on (installed-cards window, File-menu entry, the kernel-driver library is bound).
    TPCIEvent OnGetCardString;
    TCalibEvent OnGetCalibString;
    // Becomes the group buttons' click handler while a run goes on (see StartCalibration).
    vcl::TNotifyEvent OnStopButtonClick;
    // Becomes the group buttons' click handler when a run ends.
    vcl::TNotifyEvent OnStartButtonClick;

    // What BuildWindows made, all owned by the main window; none before it has run.
    vcl::TLabel* HeaderLabel() const { return FHeaderLabel; }
    THelpForm* HelpForm() const { return FHelpForm; }
    TTechForm* TechForm() const { return FTechForm; }
    // Stays none while card listing is off.
    TPCIForm* PCIForm() const { return FPCIForm; }

    // The application's idle handler: unhooks itself through the sender (the application), then builds the windows.
    // Done is left as it was.
    void AppIdle(vcl::TObject* sender, bool& done);
    // Builds the header label and the windows on the main window (the supporter's owner, which must be a form) and
    // arms the timer that shows the help window. Nothing in design mode.
    void BuildWindows();
    // Makes the help window's windows, hidden, while its showing is pending. BuildWindows queues this for the idle
    // moment after its own, so that the tick has only to show the window.
    void PrepareHelpWindow();
    // The File-menu entry's click: shows the installed-cards window in front.
    void ShowCardList(vcl::TObject* sender);
    // Both Close buttons' click: hides the window that directly contains the sender.
    void CloseButtonClick(vcl::TObject* sender);

    // Calibration. A run polls every channel on each 100 ms tick through OnGetCalibString and writes the texts into
    // each group's channel list; it stops with a warning box when no channel gave a usable reading.
    //
    // StartCalibration registers the run's groups (replacing any earlier ones; at most 256) and starts the run. With
    // ChangeButtons set, every group button reads "Stop" and gets OnStopButtonClick as its click handler (as it is
    // at that moment), the counterpart of EndCalibration; a stop handler typically calls EndCalibration.
    void StartCalibration(const std::vector<TChannelGroup>& groups);
    bool Calibrating() const { return FCalibrating; }
    // Starts (True) or stops (False) the run's timer; an unchanged value does nothing.
    void SetCalibrating(bool value);
    // With ChangeButtons, every group button reads "Start" and gets OnStartButtonClick; then the run stops.
    void EndCalibration();
    // Replaces line Channel of every group's list with "Channel <n>", a TAB and the text.
    void WriteChannelLine(uint8_t channel, const std::string& text);

    // The help window is shown at the next tick.
    bool ShowHelpPending() const { return FShowHelpPending; }
    HWND TimerWindow() const { return FTimerWindow->Handle(); }

protected:
    // Restarts the 100 ms timer while a help show or a run is pending, stops it otherwise.
    void UpdateTimer();
    // Starts timer 1 of the timer window with this period; false when the system has no timer to give. The one place
    // where the supporter's timing enters, so that a test can see the periods without a clock.
    virtual bool StartTimer(UINT milliseconds);
    // WM_TIMER runs a tick. An error raised in a tick goes to the application's error report with the supporter as
    // sender; no tick runs while that report is open.
    bool TimerWndProc(vcl::TMessage& message);
    void TimerTick();

private:
    std::string CardName() const { return UseCardNameB ? CardNameB : CardNameA; }
    vcl::TCustomForm& MainWindow() const;
    void BuildHeaderLabel(vcl::TCustomForm& mainWindow);
    void BuildHelpWindow(vcl::TCustomForm& mainWindow, const std::string& cardName);
    void BuildTechWindow(vcl::TCustomForm& mainWindow);
    // Returns whether a card gave a line.
    bool BuildCardList(vcl::TCustomForm& mainWindow, const std::string& cardName);
    void AddCardListMenuEntry(vcl::TCustomForm& mainWindow, const std::string& cardName);
    void CalibrationPass();
    void ReportTickError(const std::exception& error);

    bool FShowHelpPending = false;
    bool FReportingTickError = false;
    bool FCalibrating = false;
    std::unique_ptr<vcl::TUtilityWindow> FTimerWindow;
    vcl::TNotifyEvent FOnBeginCalib;
    vcl::TLabel* FHeaderLabel = nullptr;
    TPCIForm* FPCIForm = nullptr;
    THelpForm* FHelpForm = nullptr;
    TTechForm* FTechForm = nullptr;
    std::vector<TChannelGroup> FGroups;
};

} // namespace setupctrls
