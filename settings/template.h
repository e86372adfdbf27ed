// The setup guide's main window: the board photograph and the guide's menus.
#pragma once

#include "setupctrls/SetupCtrls.h"

#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <initializer_list>
#include <string>

// Builds the guide's window in code: the board picture, the circles over it, the panels their
// popups show, and the menus. The constructor hands LoadDesign two steps, one that creates the
// components and one that links them to each other. The form owns the components, and the handlers
// reach them through the plain pointers kept here.
struct TGuideCircle;

class TMainForm : public vcl::TForm {
public:
    explicit TMainForm(vcl::TComponent* owner);
    const char* ClassName() const override { return "TMainForm"; }

    setupctrls::TBoardImage* BoardImage1 = nullptr;
    // Looked up by name once the table's circles are made, so a name changed in GuideCircles alone
    // makes Highlight throw.
    setupctrls::TBoardHighlight* PowerHighlight = nullptr;
    setupctrls::TBoardHighlight* USBHighlight = nullptr;
    setupctrls::TBoardHighlight* DCINHighlight = nullptr;
    setupctrls::TBoardHighlight* DataHighlight = nullptr;
    setupctrls::TBoardHighlight* LedHighlight = nullptr;
    setupctrls::TBoardHighlight* InputHighlight = nullptr;
    setupctrls::TBoardHighlight* FilterHighlight = nullptr;
    // A panel's offset from the board image places its popup: USBPanel at (-112, 584) against the
    // image at (166, 42) gives (-278, 542).
    setupctrls::TRadioPanel* PowerPanel = nullptr;
    vcl::TImage* Image1 = nullptr;
    setupctrls::TThreeJumper* BusPowerJumper = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TRadioButton* ExtPowerRadio = nullptr;
    vcl::TRadioButton* BusPowerRadio = nullptr;
    setupctrls::TRadioPanel* USBPanel = nullptr;
    setupctrls::TRadioPanel* DataPanel = nullptr;
    setupctrls::TRadioPanel* LEDPanel = nullptr;
    setupctrls::TRadioPanel* DCINPanel = nullptr;
    setupctrls::TRadioPanel* InputPanel = nullptr;
    setupctrls::TRadioPanel* FilterPanel = nullptr;
    vcl::TMainMenu* MainMenu1 = nullptr;
    vcl::TMenuItem* File1 = nullptr;
    vcl::TMenuItem* Exit2 = nullptr;
    vcl::TMenuItem* Help1 = nullptr;
    vcl::TMenuItem* Howtousethisprogram1 = nullptr;
    vcl::TMenuItem* TechnicalSupport1 = nullptr;
    setupctrls::TSetupSupporter* SetSup = nullptr;

    void FormCreate(vcl::TObject* sender);
    void Exit2Click(vcl::TObject* sender);
    void Howtousethisprogram1Click(vcl::TObject* sender);
    void TechnicalSupport1Click(vcl::TObject* sender);
    void BusPowerJumperClick(vcl::TObject* sender);
    // Reads BusPowerRadio alone, so both buttons need the same parent for checking one to clear
    // the other.
    void BusPowerRadioClick(vcl::TObject* sender);

private:
    void CreateComponents();
    // Needs PowerPanel to exist already, as the parent of everything it makes.
    void CreatePowerPanelControls();
    void NewHighlight(const TGuideCircle& design);
    // The circle of that name made from the table; raises Exception when there is none.
    setupctrls::TBoardHighlight* Highlight(const char* name) const;
    setupctrls::TRadioPanel* NewRadioPanel(const char* name, int left, int top, int width, int height,
                                           std::initializer_list<std::string> lines);
    void ResolveReferences();
};

extern TMainForm* MainForm;
