// The bench window: sixteen output lamps that switch the board's relays or FETs, sixteen input lamps, a poll of the
// board every second and the 32 signal names.
#pragma once

#include "HistoryUnit.h"
#include "SignalLamp.h"

#include "board/History.h"
#include "board/HistoryRecorder.h"
#include "board/SignalIo.h"
#include "board/SignalNames.h"
#include "board/Signals.h"

#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/SystemMenu.h"

#include <array>
#include <cstdint>

// The device index passed to every library call: -3 lets the library designate the board, otherwise the index the
// user chose in the selection dialog.
extern int32_t DeviceIndex;

class TForm1 : public vcl::TForm {
public:
    explicit TForm1(vcl::TComponent* owner);
    const char* ClassName() const override { return "TForm1"; }

    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TLabel* Label6 = nullptr;
    vcl::TPanel* Panel29 = nullptr;
    vcl::TLabel* Label5 = nullptr;
    vcl::TPanel* Panel30 = nullptr;
    vcl::TGroupBox* GroupBox3 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TGroupBox* GroupBox2 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TTimer* Timer1 = nullptr;
    // The window's system menu with the history's two commands; the window itself has no menu.
    vcl::TSystemMenu* SystemMenu1 = nullptr;
    vcl::TSaveDialog* SaveDialog1 = nullptr;
    // Made when the history is first shown.
    THistoryForm* HistoryForm = nullptr;

    // Index i: outPanelA0 to outPanelA7, then outPanelB0 to outPanelB7; each one's Tag is its index here.
    std::array<TSignalLamp*, board::SignalsPerDirection> OutPanels{};
    // Index i: inPanelA0 to inPanelA7, then inPanelB0 to inPanelB7.
    std::array<TSignalLamp*, board::SignalsPerDirection> InPanels{};
    // Edit0 to Edit31: entries 0 to 15 name outputs 0 to 15, entries 16 to 31 inputs 0 to 15.
    std::array<vcl::TEdit*, board::SignalNameCount> NameEdits{};

    void FormCreate(vcl::TObject* sender);
    void FormDestroy(vcl::TObject* sender);
    void OutPanelClick(vcl::TObject* sender);
    void Timer1Timer(vcl::TObject* sender);
    // A name edit lost the focus: changed names are written at once.
    void NameEditExit(vcl::TObject* sender);
    // The system menu's "Signal History..." and "Save History as CSV...".
    void HistoryItemClick(vcl::TObject* sender);
    void SaveHistoryItemClick(vcl::TObject* sender);

    // Every change of a signal that the polls saw and every write of a click, from the first poll on.
    const board::SignalHistory& History() const { return FHistory; }
    // For tests and benchmarks only: the history to fill directly.
    board::SignalHistory& HistoryForTesting() { return FHistory; }

private:
    void CreateComponents();
    void CreateOutputRow(int n);
    void CreateInputRow(int n);
    void FillSignalTables();
    // Asks the user for the board when the library cannot designate one; false when the user gave up.
    bool ChooseDevice();
    void LoadSignalNames();
    void ShowSignalNames(const board::SignalNameList& names);
    board::SignalNameList EditedSignalNames() const;
    void ShowReadBack(const board::SignalStates& states);
    void ShowUnknownState();
    // Writes the names with `write` and notes them as stored. An error that the user was told of once in this run is
    // not raised again.
    void StoreNames(const board::SignalNameList& names,
                    void (*write)(const std::string& iniPath, const board::SignalNameList& names));
    void HistoryChanged();

    // Set once start-up settled the device. Only then is there a board to read, so a tick that arrives while the
    // selection dialog is open reads nothing; and only then do the edits hold the stored names, so only then may
    // they replace them.
    bool FDeviceSettled = false;
    // What the INI file (or, before it exists, the registry) holds as far as this run knows.
    board::SignalNameList FStoredNames;
    bool FNamesWriteReported = false;
    board::SignalHistory FHistory;
    board::HistoryRecorder FRecorder{FHistory};
};

extern TForm1* Form1;
