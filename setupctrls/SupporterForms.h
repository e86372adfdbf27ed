// The setup supporter's windows: help, technical support and installed cards. They start empty; the supporter
// builds their content and keeps them hidden until they are asked for.
#pragma once

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/StdCtrls.h"

namespace setupctrls {

// "Instructions for Settings utility": the rich-text introduction and the Start button that begins the tour.
class THelpForm : public vcl::TForm {
public:
    explicit THelpForm(vcl::TComponent* owner);
    const char* ClassName() const override { return "THelpForm"; }

    vcl::TRichEdit* HelpRich = nullptr;
    vcl::TLabel* HelpLabel = nullptr;
    vcl::TButton* StartButton = nullptr;

    // Hides the window, then sends WM_STARTTOUR to the first board image among the main window's direct children.
    // The main window is the one that owns this window.
    void StartButtonClick(vcl::TObject* sender);
};

// "Technical Support": the support text and a Close button.
class TTechForm : public vcl::TForm {
public:
    explicit TTechForm(vcl::TComponent* owner);
    const char* ClassName() const override { return "TTechForm"; }

    vcl::TMemo* TechMemo = nullptr;
    vcl::TButton* CloseButton = nullptr;
};

// The installed cards, one line each, and a Close button.
class TPCIForm : public vcl::TForm {
public:
    explicit TPCIForm(vcl::TComponent* owner);
    const char* ClassName() const override { return "TPCIForm"; }

    vcl::TMemo* PCIMemo = nullptr;
    vcl::TButton* CloseButton = nullptr;
};

} // namespace setupctrls
