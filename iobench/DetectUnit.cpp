/*
 * Builds the device selection dialog in code, scans for devices and lets the user leave only with
 * a supported one. Creating the form triggers the first scan, and Redetect repeats it. Each scan
 * refills the list and records in Compatible what Go later checks.
 */
#include "DetectUnit.h"

#include "vcl/SysUtils.h"

using namespace vcl;

std::array<bool, board::ListedDevices> Compatible{};

namespace {
const char* const ChooseDeviceText = "Select the device you want to work with and click Go.";
const char* const NoCompatibleDeviceText = "No compatible devices found; your device may not be installed, or may "
                                           "not be installed properly. Click Redetect to check again.";
} // namespace

TDetectForm::TDetectForm(TComponent* owner) : TForm(owner) {
    LoadDesign([this] { CreateComponents(); }, [] {});
}

void TDetectForm::CreateComponents() {
    SetName("DetectForm");
    SetBounds(0, 0, 329, 196);
    SetPosition(TPosition::poScreenCenter);
    SetCaption("TRELUSB Device Selection");
    SetColor(clBtnFace);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };

    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetBounds(232, 0, 89, 112);
    Panel1->SetAlign(TAlign::alRight);
    Panel1->SetBevelOuter(TBevelCut::bvNone);
    Panel1->SetTabOrder(0);

    // The form owns the button, but Panel1 is its parent, so the bounds count from the panel's
    // corner: 8, 8 here is 240, 8 on the form as designed.
    GoButton = new TButton(this);
    GoButton->SetName("GoButton");
    GoButton->SetParent(Panel1);
    GoButton->SetBounds(8, 8, 73, 25);
    GoButton->SetCaption("Go");
    GoButton->SetTabOrder(0);
    GoButton->OnClick = [this](TObject* sender) { GoButtonClick(sender); };

    DetectButton = new TButton(this);
    DetectButton->SetName("DetectButton");
    DetectButton->SetParent(Panel1);
    DetectButton->SetBounds(8, 40, 73, 25);
    DetectButton->SetCaption("Redetect");
    DetectButton->SetTabOrder(1);
    DetectButton->OnClick = [this](TObject* sender) { DetectButtonClick(sender); };

    DeviceList = new TListBox(this);
    DeviceList->SetName("DeviceList");
    DeviceList->SetParent(this);
    DeviceList->SetBounds(0, 0, 232, 112);
    DeviceList->SetAlign(TAlign::alClient);
    DeviceList->SetItemHeight(13);
    DeviceList->SetTabOrder(1);

    StatusMemo = new TMemo(this);
    StatusMemo->SetName("StatusMemo");
    StatusMemo->SetParent(this);
    StatusMemo->SetBounds(0, 112, 321, 57);
    StatusMemo->SetAlign(TAlign::alBottom);
    StatusMemo->SetScrollBars(TScrollStyle::ssVertical);
    StatusMemo->SetTabOrder(2);
}

void TDetectForm::FormCreate(TObject*) {
    // Runs the same handler as a user's click on Redetect. It has to come first, since the list
    // has no line to select until the scan has filled it.
    DetectButton->Click();
    DeviceList->SetItemIndex(0);
}

void TDetectForm::DetectButtonClick(TObject*) {
    DeviceList->Items().Clear();
    bool anySupported = false;
    for (const board::DeviceInfo& device : board::ScanDevices()) {
        const board::DeviceLine line = board::LineOf(device);
        // Stored by device index, while the text below is appended in scan order. Go treats the
        // selected line number as the index, so the scan must deliver devices in index order from
        // 0 without gaps.
        Compatible[device.Index] = line.Compatible;
        anySupported = anySupported || line.Compatible;
        DeviceList->Items().Add(line.Text);
    }
    StatusMemo->SetText(anySupported ? ChooseDeviceText : NoCompatibleDeviceText);
}

void TDetectForm::GoButtonClick(TObject*) {
    int line = DeviceList->ItemIndex();
    // The line is -1 when nothing is selected, so both range checks must precede the array access.
    // A refused choice sets no modal result, which keeps the dialog open.
    if (line < 0 || line >= board::ListedDevices || !Compatible[line]) {
        Beep();
        return;
    }
    SelectedDevice = line;
    SetModalResult(mrOk);
}
