/*
 * Builds the bench's main window in code and then runs it against one device. CreateComponents
 * makes the controls, after which FormCreate finds the lamps and edits by name, settles the device
 * and loads the signal names. From then on a timer reads the board once a second and recolours the
 * lamps, while a click on an output lamp writes that output. Both paths pass through FRecorder and
 * then tell an existing history window to catch up. FDeviceSettled holds back reads and name
 * saving until a device is settled, and FStoredNames holds the names last loaded or written.
 */
#include "Unit1.h"

#include "DetectUnit.h"

#include "board/BoardError.h"
#include "board/DeviceScan.h"
#include "board/HistoryText.h"
#include "board/LocalTime.h"

#include "vcl/Guards.h"
#include "vcl/SysUtils.h"

using namespace vcl;
using board::SignalNameCount;
using board::SignalsPerDirection;

// The device that reads and writes address. FormCreate sets it again, and ChooseDevice replaces it
// with the index picked in the dialog.
int32_t DeviceIndex = board::DesignatedDevice;
TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    LoadDesign([this] { CreateComponents(); }, [] {});
}

void TForm1::CreateComponents() {
    SetName("Form1");
    SetBounds(0, 0, 707, 391);
    SetPosition(TPosition::poScreenCenter);
    SetCaption("USB-ZEPR and QUVO IoBench");
    SetColor(clBtnFace);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };

    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetBounds(8, 8, 321, 65);
    GroupBox1->SetCaption("Key");
    GroupBox1->SetTabOrder(0);

    Label6 = new TLabel(this);
    Label6->SetName("Label6");
    Label6->SetParent(GroupBox1);
    Label6->SetAutoSize(false);
    Label6->SetBounds(6, 16, 275, 13);
    Label6->SetAlignment(TAlignment::taRightJustify);
    Label6->SetCaption("Relay/FET is De-Energized / OFF Input is high");

    Panel29 = new TPanel(this);
    Panel29->SetName("Panel29");
    Panel29->SetParent(GroupBox1);
    Panel29->SetBounds(290, 15, 17, 17);
    Panel29->SetColor(clLime);

    Label5 = new TLabel(this);
    Label5->SetName("Label5");
    Label5->SetParent(GroupBox1);
    Label5->SetAutoSize(false);
    Label5->SetBounds(8, 40, 273, 13);
    Label5->SetAlignment(TAlignment::taRightJustify);
    Label5->SetCaption("Relay/FET is Energized / ON Input is low");

    Panel30 = new TPanel(this);
    Panel30->SetName("Panel30");
    Panel30->SetParent(GroupBox1);
    Panel30->SetBounds(290, 40, 17, 17);
    Panel30->SetColor(clRed);

    GroupBox3 = new TGroupBox(this);
    GroupBox3->SetName("GroupBox3");
    GroupBox3->SetParent(this);
    GroupBox3->SetBounds(16, 96, 321, 241);
    GroupBox3->SetCaption("Relay / FET Outputs");
    GroupBox3->SetTabOrder(2);

    Label2 = new TLabel(this);
    Label2->SetName("Label2");
    Label2->SetParent(GroupBox3);
    Label2->SetBounds(80, 16, 172, 13);
    Label2->SetCaption("Set Names, will be saved to Registry");

    // The rows take GroupBox3 as their parent, so the box has to exist before this loop.
    for (int n = 0; n < SignalsPerDirection; ++n)
        CreateOutputRow(n);

    GroupBox2 = new TGroupBox(this);
    GroupBox2->SetName("GroupBox2");
    GroupBox2->SetParent(this);
    GroupBox2->SetBounds(366, 96, 313, 241);
    GroupBox2->SetCaption("Isolated Inputs");
    GroupBox2->SetTabOrder(1);

    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(GroupBox2);
    Label1->SetBounds(80, 16, 172, 13);
    Label1->SetCaption("Set Names, will be saved to Registry");

    for (int n = 0; n < SignalsPerDirection; ++n)
        CreateInputRow(n);

    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");
    Timer1->SetInterval(1000);
    // The timer is enabled from the start, before a device is settled; Timer1Timer ignores the
    // ticks until then.
    Timer1->SetEnabled(true);
    Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };

    SystemMenu1 = new TSystemMenu(this);
    SystemMenu1->SetName("SystemMenu1");
    SystemMenu1->Add("-", nullptr);
    SystemMenu1->Add("Signal &History...", [this](TObject* sender) { HistoryItemClick(sender); });
    SystemMenu1->Add("Save History as CS&V...", [this](TObject* sender) { SaveHistoryItemClick(sender); });

    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    SaveDialog1->Title = "Save History as CSV";
    SaveDialog1->Filter = "CSV files (*.csv)|*.csv|All files (*.*)|*.*";
    SaveDialog1->DefaultExt = "csv";
    SaveDialog1->FileName = "IoBench-history.csv";
    // ofOverwritePrompt asks before an existing file is replaced, and ofNoChangeDir keeps browsing
    // in the dialog from changing the program's current folder.
    SaveDialog1->Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofNoChangeDir | ofEnableSizing;
}

// Rows run bottom-up: signal 0 (and 8) at y = 200, signal 7 (and 15) at y = 32.
namespace {
// Signal 11 gives 11 % 8 = 3 and 200 - 72 = 128, the same height as signal 3 in the other column.
// The step of 24 equals the lamp height, so the lamps stand without gaps.
int RowTop(int n) {
    return 200 - 24 * (n % 8);
}
} // namespace

void TForm1::CreateOutputRow(int n) {
    const bool columnA = n < 8;
    const int y = RowTop(n);

    auto* number = new TLabel(this);
    number->SetName("outNumberLabel" + IntToStr(n));
    number->SetParent(GroupBox3);
    number->SetAutoSize(false);
    if (columnA) {
        number->SetBounds(16, y, 24, 24);
        number->SetAlignment(TAlignment::taRightJustify);
        number->SetLayout(TTextLayout::tlCenter);
    } else {
        // These numbers are left-aligned, so the one-digit 8 and 9 start 3 pixels further right
        // than 10 to 15.
        number->SetBounds(n <= 9 ? 171 : 168, y + 4, 24, 24);
        number->SetAlignment(TAlignment::taLeftJustify);
        number->SetLayout(TTextLayout::tlTop);
    }
    number->SetCaption(IntToStr(n));

    auto* lamp = new TSignalLamp(this, {board::Direction::Output, n});
    // The name is a lookup key: output 11 becomes outPanelB3, and FillSignalTables builds the same
    // text to find the lamp. A change to the pattern has to be made in both places.
    lamp->SetName((columnA ? "outPanelA" : "outPanelB") + IntToStr(n % 8));
    lamp->SetParent(GroupBox3);
    lamp->SetBounds(columnA ? 47 : 184, y, 24, 24);
    lamp->SetBevelInner(TBevelCut::bvRaised);
    lamp->SetBevelOuter(TBevelCut::bvRaised);
    lamp->SetBevelWidth(2);
    lamp->SetColor(clLime);
    // OutPanelClick reads the output number back from Tag.
    lamp->Tag = n;
    lamp->OnClick = [this](TObject* sender) { OutPanelClick(sender); };

    auto* edit = new TEdit(this);
    edit->SetName("Edit" + IntToStr(n));
    edit->SetParent(GroupBox3);
    edit->SetBounds(columnA ? 73 : 209, y + 2, 88, 21);
    edit->OnExit = [this](TObject* sender) { NameEditExit(sender); };
    // The lamp wraps the edit's OnChange here, so a handler assigned to OnChange after this call
    // would cut the lamp off from the typed text.
    lamp->SetNameEdit(edit);
}

void TForm1::CreateInputRow(int n) {
    const bool columnA = n < 8;
    const int y = RowTop(n);

    auto* number = new TLabel(this);
    number->SetName("inNumberLabel" + IntToStr(n));
    number->SetParent(GroupBox2);
    number->SetAutoSize(false);
    number->SetBounds(columnA ? 8 : 160, y, 24, 24);
    number->SetAlignment(TAlignment::taRightJustify);
    number->SetLayout(TTextLayout::tlCenter);
    number->SetCaption(IntToStr(n));

    auto* lamp = new TSignalLamp(this, {board::Direction::Input, n});
    lamp->SetName((columnA ? "inPanelA" : "inPanelB") + IntToStr(n % 8));
    lamp->SetParent(GroupBox2);
    lamp->SetBounds(columnA ? 40 : 192, y, 24, 24);
    lamp->SetColor(clRed);

    auto* edit = new TEdit(this);
    // Input names follow the 16 output names in one numbering: input 3 has Edit19, which becomes
    // NameEdits[19].
    edit->SetName("Edit" + IntToStr(SignalsPerDirection + n));
    edit->SetParent(GroupBox2);
    edit->SetBounds(columnA ? 65 : 217, y + 2, 88, 21);
    edit->OnExit = [this](TObject* sender) { NameEditExit(sender); };
    lamp->SetNameEdit(edit);
}

void TForm1::FillSignalTables() {
    for (int i = 0; i < SignalsPerDirection; ++i) {
        std::string column = i < 8 ? "A" : "B";
        // The cast is unchecked, so the name must belong to a TSignalLamp. Tables indexed by
        // signal number spare the later code these lookups by name.
        OutPanels[i] = static_cast<TSignalLamp*>(FindComponent("outPanel" + column + IntToStr(i % 8)));
        InPanels[i] = static_cast<TSignalLamp*>(FindComponent("inPanel" + column + IntToStr(i % 8)));
    }
    for (int i = 0; i < SignalNameCount; ++i)
        NameEdits[i] = static_cast<TEdit*>(FindComponent("Edit" + IntToStr(i)));
}

void TForm1::FormCreate(TObject*) {
    FillSignalTables();
    DeviceIndex = board::DesignatedDevice;
    if (!board::LibraryDesignatesDevice() && !ChooseDevice()) {
        Application->Terminate();
        return;
    }
    // Set before the names are loaded, so an error in loading does not keep the timer from reading
    // the board. After a cancelled dialog it stays false, and FormDestroy then does not write the
    // never loaded edits over the stored names.
    FDeviceSettled = true;
    LoadSignalNames();
}

bool TForm1::ChooseDevice() {
    TOwned<TDetectForm> dialog(new TDetectForm(this));
    // Any result but mrOk leaves DeviceIndex as it was and makes FormCreate end the program.
    const TModalResult result = dialog->ShowModal();
    if (result == mrOk)
        DeviceIndex = dialog->SelectedDevice;
    return result == mrOk;
}

void TForm1::LoadSignalNames() {
    // Starts from the texts in the edits, so an entry that the read leaves alone keeps its present
    // text.
    board::SignalNameList names = EditedSignalNames();
    try {
        board::ReadSignalNames(board::SignalNamesIniPath(), names);
    } catch (const std::exception&) {
        // The names read before a faulty one still show; the error goes on to the application's error report.
        ShowSignalNames(names);
        FStoredNames = names;
        throw;
    }
    ShowSignalNames(names);
    // The baseline for NameEditExit: leaving an edit without a change then writes nothing.
    FStoredNames = names;
}

void TForm1::ShowSignalNames(const board::SignalNameList& names) {
    for (int i = 0; i < SignalNameCount; ++i)
        NameEdits[i]->SetText(names[i]);
}

board::SignalNameList TForm1::EditedSignalNames() const {
    board::SignalNameList names;
    for (int i = 0; i < SignalNameCount; ++i)
        names[i] = NameEdits[i]->GetText();
    return names;
}

void TForm1::FormDestroy(TObject*) {
    // The edits lose the focus as their windows go, when this window is half gone: the names are written once here.
    for (TEdit* edit : NameEdits)
        edit->OnExit = nullptr;
    // The history window shows this window's history, so it goes first.
    if (HistoryForm) {
        HistoryForm->Free();
        HistoryForm = nullptr;
    }
    // Unlike NameEditExit, this does not compare with FStoredNames first, so the names are written
    // at the end even when none changed.
    if (FDeviceSettled)
        StoreNames(EditedSignalNames(), &board::WriteNamesToIni);
}

void TForm1::NameEditExit(TObject*) {
    if (!FDeviceSettled)
        return;
    const board::SignalNameList names = EditedSignalNames();
    if (names != FStoredNames)
        StoreNames(names, &board::ReplaceNamesInIni);
}

// The caller picks the writer: ReplaceNamesInIni while the bench runs, WriteNamesToIni as the
// window goes. Errors other than BoardError are passed on each time.
void TForm1::StoreNames(const board::SignalNameList& names,
                        void (*write)(const std::string& iniPath, const board::SignalNameList& names)) {
    try {
        write(board::SignalNamesIniPath(), names);
        // Reached only when the write did not throw. After a failure the edits still differ from
        // FStoredNames, so leaving an edit tries the write again.
        FStoredNames = names;
    } catch (const board::BoardError&) {
        // Told once; later edits and the save at the end still try, but quietly.
        if (FNamesWriteReported)
            return;
        FNamesWriteReported = true;
        throw;
    }
}

void TForm1::OutPanelClick(TObject* sender) {
    const int n = static_cast<int>(static_cast<TPanel*>(sender)->Tag);
    TSignalLamp* lamp = OutPanels[n];
    // A lime lamp is de-energized: the click energizes it. Any other colour, also the unknown state, de-energizes.
    const bool energize = lamp->Color() == clLime;
    // The board comes first: if this throws, the lamp and the history stay as they were.
    board::WriteOutput(DeviceIndex, n, energize);
    const bool bit = board::OutputBitOf(energize);
    // Shown at once rather than at the next tick. A click on a lime lamp gives energize = true,
    // which is a clear data bit, and the lamp turns red.
    lamp->ShowBit(bit);
    FRecorder.RecordClick(board::LocalMillisecondsNow(), n, bit, NameEdits[n]->GetText());
    HistoryChanged();
}

void TForm1::Timer1Timer(TObject*) {
    if (!FDeviceSettled)
        return;
    // A failed read is a normal outcome here: States is used only after Succeeded, the lamps turn
    // gray otherwise, and the recorder is given the read in both cases.
    const board::SignalRead read = board::ReadAllSignals(DeviceIndex);
    if (read.Succeeded())
        ShowReadBack(*read.States);
    else
        ShowUnknownState();
    // The clock and the name lookup are handed over as functions, so the recorder can call them
    // when it needs a time or a name. The index runs over NameEdits, with inputs from 16 on.
    FRecorder.RecordRead(board::LocalMillisecondsNow, read,
                         [this](int nameIndex) { return NameEdits[nameIndex]->GetText(); });
    HistoryChanged();
}

void TForm1::HistoryChanged() {
    if (HistoryForm)
        HistoryForm->HistoryChanged();
}

void TForm1::HistoryItemClick(TObject*) {
    // Created at the first request and then reused, since closing the window only hides it;
    // FormDestroy frees it.
    if (!HistoryForm)
        HistoryForm = new THistoryForm(this, FHistory);
    HistoryForm->ShowHistory();
}

void TForm1::SaveHistoryItemClick(TObject*) {
    // A cancelled dialog writes nothing.
    if (SaveDialog1->Execute())
        board::SaveHistoryCsv(SaveDialog1->FileName, FHistory);
}

// A lamp whose colour stays the same is not repainted: SetColor does nothing then.
void TForm1::ShowReadBack(const board::SignalStates& states) {
    for (int n = 0; n < SignalsPerDirection; ++n) {
        OutPanels[n]->ShowBit(states.OutputBit(n));
        InPanels[n]->ShowBit(states.InputBit(n));
    }
}

// The last known bits are not kept: a lamp stays gray until a read succeeds or, for an output, a
// click writes it.
void TForm1::ShowUnknownState() {
    for (int n = 0; n < SignalsPerDirection; ++n) {
        OutPanels[n]->ShowBit(std::nullopt);
        InPanels[n]->ShowBit(std::nullopt);
    }
}
