// The device selection dialog: lists device indices 0 to 7 and returns the chosen, supported one.
#pragma once

#include "board/DeviceScan.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <array>
#include <cstdint>

// Entry i is true when the last scan found a supported device at index i. It outlives a dialog: the scan fills it,
// Go reads it.
extern std::array<bool, board::ListedDevices> Compatible;

class TDetectForm : public vcl::TForm {
public:
    explicit TDetectForm(vcl::TComponent* owner);
    const char* ClassName() const override { return "TDetectForm"; }

    vcl::TPanel* Panel1 = nullptr;
    vcl::TButton* GoButton = nullptr;
    vcl::TButton* DetectButton = nullptr;
    vcl::TListBox* DeviceList = nullptr;
    vcl::TMemo* StatusMemo = nullptr;

    // The chosen device index; meaningful only after the dialog closed with mrOk.
    int32_t SelectedDevice = 0;

    void FormCreate(vcl::TObject* sender);
    void GoButtonClick(vcl::TObject* sender);
    void DetectButtonClick(vcl::TObject* sender);

private:
    void CreateComponents();
};
