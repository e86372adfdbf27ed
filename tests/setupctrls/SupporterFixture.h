// A main window with a File menu and a setup supporter carrying the guide's wording, for the supporter's tests.
#pragma once

#include "setupctrls/SetupCtrls.h"

#include "harness/OwnedComponent.h"

#include "vcl/Forms.h"
#include "vcl/Menus.h"

#include <string>
#include <vector>

namespace supportertest {

// What the application's error report received.
struct Report {
    vcl::TObject* Sender;
    std::string Message;
};

class SupporterFixture {
public:
    SupporterFixture();
    ~SupporterFixture();

    // Installs the supporter's idle handler, shows the main window and runs the loop until the first idle call.
    void RunFirstIdle();
    // Runs the loop until the help window has shown itself.
    bool WaitForHelpWindow();
    // Whether the help window's view, which has its window, shows this document: what the view gives back equals
    // what it gives back once the document has been loaded into it again.
    bool HelpShows(const std::string& document);

    harness::Owned<vcl::TForm> Main;
    vcl::TMainMenu* Menu = nullptr;
    vcl::TMenuItem* File = nullptr;
    vcl::TMenuItem* Exit = nullptr;
    setupctrls::TSetupSupporter* Supporter = nullptr;
    std::vector<Report> Reports;
};

} // namespace supportertest
