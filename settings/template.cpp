#include "template.h"

#include "BoardPhoto.h"
#include "GuideCircles.h"
#include "PolarityDrawing.h"

#include "vcl/SysUtils.h"

#include <memory>

using namespace vcl;
using namespace setupctrls;

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
    LoadDesign([this] { CreateComponents(); }, [this] { ResolveReferences(); });
}

void TMainForm::CreateComponents() {
    SetName("MainForm");
    SetBounds(384, 159, 873, 753);
    SetCaption("Setup");
    SetColor(clWhite);
    Font().SetCharset(DEFAULT_CHARSET);
    Font().SetColor(clWindowText);
    Font().SetHeight(-11);
    Font().SetName("MS Sans Serif");
    SetWindowState(TWindowState::wsMaximized);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };

    BoardImage1 = new TBoardImage(this);
    BoardImage1->SetName("BoardImage1");
    BoardImage1->SetParent(this);
    BoardImage1->SetBounds(166, 42, 600, 659);
    BoardImage1->SetAutoSize(false);
    {
        // Held as decoded: the photograph is the largest thing the program keeps, one copy of it is enough.
        auto photo = std::make_unique<TJPEGImage>();
        LoadBoardPhoto(*photo);
        BoardImage1->Picture()->Adopt(std::move(photo));
    }

    // The circles over the board's parts, in painting order, as the guide's table of circles gives them.
    for (const TGuideCircle& circle : GuideCircles)
        NewHighlight(circle);
    PowerHighlight = Highlight("PowerHighlight");
    USBHighlight = Highlight("USBHighlight");
    DCINHighlight = Highlight("DCINHighlight");
    DataHighlight = Highlight("DataHighlight");
    LedHighlight = Highlight("LedHighlight");
    InputHighlight = Highlight("InputHighlight");
    FilterHighlight = Highlight("FilterHighlight");

    // The explanations the popups show; their places relative to the board image place the popups.
    PowerPanel = NewRadioPanel(
        "PowerPanel", 329, 352, 296, 145,
        {"You can use the provided external power supply for higher current capabilities. To do so, set the jumper "
         "position to VEXT and plug in power before plugging in the USB cable.",
         "This is only necessary if you need higher current than is provided by the USB bus. For low current "
         "operations it is recommended that you use the USB bus, and do not plug in the AC adapter."});
    CreatePowerPanelControls();
    USBPanel =
        NewRadioPanel("USBPanel", -112, 584, 242, 9, {"The USB connector on this board is a USB type B socket."});
    DataPanel = NewRadioPanel("DataPanel", 792, 328, 242, 9, {"The relay outputs are on this  50-pin header.", " "});
    LEDPanel = NewRadioPanel("LEDPanel", -56, 432, 145, 9, {"LED indicates Power and Activity"});
    DCINPanel = NewRadioPanel("DCINPanel", 792, 544, 113, 9, {"Recommended power connector input: 9 VDC / 1 Amp"});
    InputPanel = NewRadioPanel("InputPanel", -48, 96, 193, 9, {"The digital inputs are located on this 34-pin header"});
    FilterPanel = NewRadioPanel("FilterPanel", 488, 72, 201, 9,
                                {"Install these jumpers to activate the input filters. The filters are required for AC "
                                 "input, and are optional for DC Input."});

    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");

    File1 = new TMenuItem(this);
    File1->SetName("File1");
    File1->SetCaption("&File");
    MainMenu1->Items()->Add(File1);

    Exit2 = new TMenuItem(this);
    Exit2->SetName("Exit2");
    Exit2->SetCaption("&Exit");
    Exit2->OnClick = [this](TObject* sender) { Exit2Click(sender); };
    File1->Add(Exit2);

    Help1 = new TMenuItem(this);
    Help1->SetName("Help1");
    Help1->SetCaption("&Help");
    MainMenu1->Items()->Add(Help1);

    Howtousethisprogram1 = new TMenuItem(this);
    Howtousethisprogram1->SetName("Howtousethisprogram1");
    Howtousethisprogram1->SetCaption("H&ow to use this program");
    Howtousethisprogram1->OnClick = [this](TObject* sender) { Howtousethisprogram1Click(sender); };
    Help1->Add(Howtousethisprogram1);

    TechnicalSupport1 = new TMenuItem(this);
    TechnicalSupport1->SetName("TechnicalSupport1");
    TechnicalSupport1->SetCaption("&Technical Support");
    TechnicalSupport1->OnClick = [this](TObject* sender) { TechnicalSupport1Click(sender); };
    Help1->Add(TechnicalSupport1);

    SetSup = new TSetupSupporter(this);
    SetSup->SetName("SetSup");
    SetSup->CompanyName = "Korvel";
    SetSup->CardNameA = "USB-QUVO-16";
    SetSup->CardNameB = "USB-QUVO16";
    SetSup->CallHow = "between 8 am and 5 pm Pacific Time at 1-800-555-0147";
    SetSup->MultiPort = true;
    SetSup->Channels = 4;
}

// The power panel's drawing, jumper, labels and radio buttons; the jumper and the buttons are kept in step.
void TMainForm::CreatePowerPanelControls() {
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(PowerPanel);
    Image1->SetBounds(154, 16, 112, 48);
    Image1->SetAutoSize(true);
    Image1->SetAccessibleName("Power plug polarity: GND on the sleeve, +9V on the centre pin");
    {
        TBitmap drawing;
        LoadPolarityDrawing(drawing);
        Image1->Picture().SetGraphic(&drawing);
    }

    BusPowerJumper = new TThreeJumper(this);
    BusPowerJumper->SetName("BusPowerJumper");
    BusPowerJumper->SetParent(PowerPanel);
    BusPowerJumper->SetBounds(64, 32, 18, 43);
    BusPowerJumper->SetJumperState(TJumperState::jsRight);
    BusPowerJumper->SetOrientation(TOrientationType::otLeft);
    BusPowerJumper->OnClick = [this](TObject* sender) { BusPowerJumperClick(sender); };

    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(PowerPanel);
    Label1->SetBounds(16, 64, 28, 13);
    Label1->SetCaption("VEXT");

    Label2 = new TLabel(this);
    Label2->SetName("Label2");
    Label2->SetParent(PowerPanel);
    Label2->SetBounds(16, 32, 29, 13);
    Label2->SetCaption("VUSB");

    ExtPowerRadio = new TRadioButton(this);
    ExtPowerRadio->SetName("ExtPowerRadio");
    ExtPowerRadio->SetParent(PowerPanel);
    ExtPowerRadio->SetBounds(16, 112, 121, 17);
    ExtPowerRadio->SetCaption("External Powered");
    ExtPowerRadio->SetTabOrder(1);
    ExtPowerRadio->OnClick = [this](TObject* sender) { BusPowerRadioClick(sender); };

    // Checked as stored, before its click handler is set: loading runs no handler.
    BusPowerRadio = new TRadioButton(this);
    BusPowerRadio->SetName("BusPowerRadio");
    BusPowerRadio->SetParent(PowerPanel);
    BusPowerRadio->SetBounds(16, 96, 121, 17);
    BusPowerRadio->SetCaption("USB Powered");
    BusPowerRadio->SetChecked(true);
    BusPowerRadio->SetTabStop(true);
    BusPowerRadio->SetTabOrder(0);
    BusPowerRadio->OnClick = [this](TObject* sender) { BusPowerRadioClick(sender); };
}

// References between components are resolved once every component exists.
void TMainForm::ResolveReferences() {
    SetMenu(MainMenu1);
    BoardImage1->SetFirst(FilterHighlight);
    BoardImage1->SetMenu(MainMenu1);
    // The jumper's positions are named as the labels beside its pins name them: the left pins VEXT, the right VUSB.
    BusPowerJumper->SetPositionLabels(Label1, Label2);
    PowerHighlight->SetRadioPanel(PowerPanel);
    USBHighlight->SetRadioPanel(USBPanel);
    DCINHighlight->SetRadioPanel(DCINPanel);
    DataHighlight->SetRadioPanel(DataPanel);
    LedHighlight->SetRadioPanel(LEDPanel);
    InputHighlight->SetRadioPanel(InputPanel);
    FilterHighlight->SetRadioPanel(FilterPanel);
}

void TMainForm::NewHighlight(const TGuideCircle& design) {
    auto* circle = new TBoardHighlight(this);
    circle->SetName(design.Name);
    circle->SetParent(BoardImage1);
    circle->SetBounds(design.Left, design.Top, design.Width, design.Height);
    circle->SetHighlightType(design.HighlightType);
    circle->SetTitle(design.Title);
}

TBoardHighlight* TMainForm::Highlight(const char* name) const {
    auto* circle = dynamic_cast<TBoardHighlight*>(FindComponent(name));
    if (!circle)
        throw Exception(std::string("The main window has no circle named ") + name);
    return circle;
}

TRadioPanel* TMainForm::NewRadioPanel(const char* name, int left, int top, int width, int height,
                                      std::initializer_list<std::string> lines) {
    auto* panel = new TRadioPanel(this);
    panel->SetName(name);
    panel->SetParent(this);
    panel->SetBounds(left, top, width, height);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetLines(TStringList(lines));
    return panel;
}

// The supporter builds its label and windows at the first idle moment.
void TMainForm::FormCreate(TObject*) {
    Application->OnIdle = [this](TObject* sender, bool& done) { SetSup->AppIdle(sender, done); };
}

// The jumper has already moved its cap: the radio button of its new position follows (and its click follows in
// turn, which settles an open jumper on VEXT).
void TMainForm::BusPowerJumperClick(TObject*) {
    if (BusPowerJumper->JumperState() == TJumperState::jsRight)
        BusPowerRadio->SetChecked(true);
    else
        ExtPowerRadio->SetChecked(true);
}

// Shared by both radio buttons; whichever was clicked, "USB Powered" decides.
void TMainForm::BusPowerRadioClick(TObject*) {
    BusPowerJumper->SetJumperState(BusPowerRadio->Checked() ? TJumperState::jsRight : TJumperState::jsLeft);
}

void TMainForm::Exit2Click(TObject*) {
    Close();
}

// The supporter's windows exist only after the first idle call; a choice before that does nothing.
void TMainForm::Howtousethisprogram1Click(TObject*) {
    if (SetSup->HelpForm())
        SetSup->HelpForm()->SetVisible(true);
}

void TMainForm::TechnicalSupport1Click(TObject*) {
    if (SetSup->TechForm())
        SetSup->TechForm()->SetVisible(true);
}
