// The setup guide's main window: the board photograph and the guide's menus.
#pragma once

#include "setupctrls/SetupCtrls.h"

#include "vcl/Forms.h"
#include "vcl/Menus.h"

class TMainForm : public vcl::TForm {
public:
    explicit TMainForm(vcl::TComponent* owner);
    const char* ClassName() const override { return "TMainForm"; }

    setupctrls::TBoardImage* BoardImage1 = nullptr;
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

private:
    void CreateComponents();
    void ResolveReferences();
};

extern TMainForm* MainForm;
