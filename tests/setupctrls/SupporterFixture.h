// A main window with a File menu and a setup supporter carrying the guide's wording, for the supporter's tests.
#pragma once

#include "setupctrls/SetupCtrls.h"

#include "harness/OwnedComponent.h"

#include "vcl/Forms.h"
#include "vcl/Menus.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace supportertest {

// What the application's error report received.
struct Report {
    vcl::TObject* Sender;
    std::string Message;
};

// The supporter as it is, with every start of its timer recorded: the periods, in order.
class TimerRecordingSupporter : public setupctrls::TSetupSupporter {
public:
    using TSetupSupporter::TSetupSupporter;
    std::vector<UINT> TimerStarts;

    // Its memory is overwritten when it is freed, as a debug heap does, so that a use after that shows.
    static void operator delete(void* memory, std::size_t size) {
        std::memset(memory, 0xDD, size);
        ::operator delete(memory);
    }

protected:
    bool StartTimer(UINT milliseconds) override {
        TimerStarts.push_back(milliseconds);
        return TSetupSupporter::StartTimer(milliseconds);
    }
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
    TimerRecordingSupporter* Supporter = nullptr;
    std::vector<Report> Reports;
};

} // namespace supportertest
