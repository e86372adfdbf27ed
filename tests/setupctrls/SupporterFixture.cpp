/*
 * Builds a main form with a File menu and a supporter, then drives them through the application's
 * global handlers. The form owns the menu and supporter, so the raw pointers last only as long as
 * Main. RunFirstIdle comes first, then WaitForHelpWindow; HelpShows needs the help form to exist.
 */
#include "SupporterFixture.h"

#include "harness/MessagePump.h"

using namespace vcl;
using namespace setupctrls;

namespace supportertest {

SupporterFixture::SupporterFixture() {
    Main.reset(new TForm(nullptr));
    Main->SetName("MainForm");
    Main->SetBounds(100, 60, 900, 700);
    Main->SetColor(clWhite);
    Menu = new TMainMenu(Main.get());
    File = new TMenuItem(Main.get());
    File->SetCaption("&File");
    Menu->Items()->Add(File);
    Exit = new TMenuItem(Main.get());
    Exit->SetCaption("&Exit");
    File->Add(Exit);
    Main->SetMenu(Menu);

    Supporter = new TimerRecordingSupporter(Main.get());
    Supporter->SetName("SetSup");
    Supporter->CompanyName = "Korvel";
    Supporter->CardNameA = "USB-QUVO-16";
    Supporter->CardNameB = "USB-QUVO16";
    Supporter->CallHow = "between 8 am and 5 pm Pacific Time at 1-800-555-0147";
    Supporter->MultiPort = true;
    Supporter->Channels = 4;
    Application->OnException = [this](TObject* sender, const std::exception& error) {
        Reports.push_back(Report{sender, error.what()});
    };
}

SupporterFixture::~SupporterFixture() {
    // The idle handler holds a raw supporter pointer, so it goes before the form does; the
    // exception handler stays until afterwards, so errors reported during teardown still reach
    // Reports.
    Application->OnIdle = nullptr;
    Main.reset();
    Application->OnException = nullptr;
}

void SupporterFixture::RunFirstIdle() {
    TSetupSupporter* supporter = Supporter;
    Application->OnIdle = [supporter](TObject* sender, bool& done) { supporter->AppIdle(sender, done); };
    Main->Show();
    // An emptied OnIdle marks the first idle call as done.
    harness::PumpUntil([] { return !Application->OnIdle; });
}

bool SupporterFixture::HelpShows(const std::string& document) {
    vcl::TRichEdit& view = *Supporter->HelpForm()->HelpRich;
    const std::string shown = view.RichText();
    // This replaces the view's content, so after a mismatch a second call with the same document
    // returns true.
    view.LoadRichText(document);
    return view.RichText() == shown;
}

bool SupporterFixture::WaitForHelpWindow() {
    return harness::PumpUntil([this] { return Supporter->HelpForm() && Supporter->HelpForm()->Visible(); });
}

} // namespace supportertest
