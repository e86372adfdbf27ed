#include "template.h"

#include "BoardPhoto.h"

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
        TJPEGImage photo;
        LoadBoardPhoto(photo);
        BoardImage1->Picture()->SetGraphic(&photo);
    }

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

// References between components are resolved once every component exists.
void TMainForm::ResolveReferences() {
    SetMenu(MainMenu1);
    BoardImage1->SetMenu(MainMenu1);
}

// The supporter builds its label and windows at the first idle moment.
void TMainForm::FormCreate(TObject*) {
    Application->OnIdle = [this](TObject* sender, bool& done) { SetSup->AppIdle(sender, done); };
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
