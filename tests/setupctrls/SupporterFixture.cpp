#include "SupporterFixture.h"

using namespace vcl;
using namespace setupctrls;

namespace supportertest {

bool RunLoopUntil(const std::function<bool()>& condition, unsigned milliseconds) {
    UINT_PTR waker = SetTimer(nullptr, 0, 10, nullptr);
    const ULONGLONG end = GetTickCount64() + milliseconds;
    bool held = condition();
    while (!held && GetTickCount64() < end) {
        Application->HandleMessage();
        held = condition();
    }
    KillTimer(nullptr, waker);
    return held;
}

void RunLoopFor(unsigned milliseconds) {
    RunLoopUntil([] { return false; }, milliseconds);
}

void TypeKey(WORD key) {
    HWND focus = GetFocus();
    UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    PostMessageA(focus, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageA(focus, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
    RunLoopFor(50);
}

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

    Supporter = new TSetupSupporter(Main.get());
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
    Application->OnIdle = nullptr;
    Main.reset();
    Application->OnException = nullptr;
}

void SupporterFixture::RunFirstIdle() {
    TSetupSupporter* supporter = Supporter;
    Application->OnIdle = [supporter](TObject* sender, bool& done) { supporter->AppIdle(sender, done); };
    Main->Show();
    RunLoopUntil([] { return !Application->OnIdle; }, 5000);
}

bool SupporterFixture::WaitForHelpWindow() {
    return RunLoopUntil([this] { return Supporter->HelpForm() && Supporter->HelpForm()->Visible(); }, 3000);
}

} // namespace supportertest
