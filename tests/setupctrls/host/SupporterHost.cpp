// A small program that runs a main window with a setup supporter in a process of its own, for what needs one: a
// screen of another size (started inside a Wine virtual desktop) or a kernel-driver library of its own (a loaded
// library stays loaded for the life of its process). It writes what it saw to a report file, one "key=value" line
// each, then ends.
//
//   supporter_host screen <report>
//       The maximised main window with card listing off. Once the help window has shown itself: "screen=W H",
//       "client=W H" (the help window's client area), "help=L T R B" and "main=L T R B" (outer rectangles).
//   supporter_host restore-screen
//       Ends at once. Wine keeps the size of the last virtual desktop as the screen size of every later program of
//       the session; run inside a virtual desktop of the display's real size, it gives that size back.
//   supporter_host cards <report> <text>...
//       Card listing on: card n's text is the n-th <text> ("|" stands for a line break, "<throw>" makes the handler
//       raise an error, missing texts are empty). Once the help window has shown itself, or after two seconds:
//       "calls=<card numbers asked for>", "header=", "caption=" and "visible=" of the card window, one "memo=" per
//       line of its memo, one "menu=" per entry of the File menu, "error=" per error report. Then it closes the card
//       window with its Close button and chooses the File-menu entry, and reports "reshown=" (0 or 1).
#include "setupctrls/SetupCtrls.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

using namespace vcl;
using namespace setupctrls;

namespace {

std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i)
        arguments.push_back(__argv[i]);
    return arguments;
}

std::string Rectangle(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

class THostForm : public TForm {
public:
    THostForm(TComponent* owner) : TForm(owner) {
        const std::vector<std::string> arguments = Arguments();
        FMode = arguments.size() > 0 ? arguments[0] : "";
        FReportPath = arguments.size() > 1 ? arguments[1] : "report.txt";
        if (arguments.size() > 2)
            FTexts.assign(arguments.begin() + 2, arguments.end());
        LoadDesign([this] { CreateComponents(); }, [this] { SetMenu(FMenu); });
    }

private:
    void CreateComponents() {
        SetName("HostForm");
        SetCaption("Supporter host");
        SetColor(clWhite);
        SetWindowState(TWindowState::wsMaximized);
        FMenu = new TMainMenu(this);
        FFile = new TMenuItem(this);
        FFile->SetCaption("&File");
        FMenu->Items()->Add(FFile);
        auto* exit = new TMenuItem(this);
        exit->SetCaption("&Exit");
        FFile->Add(exit);
        FSupporter = new TSetupSupporter(this);
        FSupporter->SetName("SetSup");
        FSupporter->CompanyName = "Korvel";
        FSupporter->CardNameA = "USB-QUVO-16";
        FSupporter->CallHow = "between 8 am and 5 pm Pacific Time at 1-800-555-0147";
        FSupporter->MultiPort = true;
        if (FMode == "cards")
            FSupporter->OnGetCardString = [this](TObject*, int32_t card) { return CardText(card); };
        FWatch = new TTimer(this);
        FWatch->SetInterval(20);
        FWatch->OnTimer = [this](TObject*) { Watch(); };
        OnCreate = [this](TObject*) {
            Application->OnIdle = [this](TObject* sender, bool& done) { FSupporter->AppIdle(sender, done); };
            Application->OnException = [this](TObject*, const std::exception& error) {
                FErrors.push_back(error.what());
            };
        };
    }

    std::string CardText(int32_t card) {
        FCalls += (FCalls.empty() ? "" : ",") + std::to_string(card);
        if (card < 0 || static_cast<size_t>(card) >= FTexts.size())
            return "";
        std::string text = FTexts[static_cast<size_t>(card)];
        if (text == "<throw>")
            throw Exception("no answer from card " + std::to_string(card));
        for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at))
            text.replace(at, 1, "\r\n");
        return text;
    }

    void Watch() {
        THelpForm* help = FSupporter->HelpForm();
        const bool helpShown = help && help->Visible();
        // The report waits for the first idle call's build and then for the help window, which its first tick shows;
        // a build that failed shows none.
        const bool built = !Application->OnIdle;
        const bool ready = built && (helpShown || !FSupporter->ShowHelpPending() || !FErrors.empty());
        // A host that never gets there still reports, well within the runner's limit, with what it was waiting for,
        // so that a failure says whether the build or the help window's tick never came.
        const ULONGLONG waited = GetTickCount64() - FStarted;
        if (!ready && waited < LongestWait)
            return;
        FWatch->SetEnabled(false);
        std::ofstream report(FReportPath);
        if (!ready)
            report << "waited=" << waited << " ms, built " << built << ", help shown " << helpShown << ", show pending "
                   << FSupporter->ShowHelpPending() << "\n";
        if (FMode == "screen") {
            RECT client{};
            if (help)
                GetClientRect(help->Handle(), &client);
            report << "screen=" << Screen->Width() << " " << Screen->Height() << "\n";
            report << "client=" << client.right << " " << client.bottom << "\n";
            report << "help=" << (help ? Rectangle(help->Handle()) : "") << "\n";
            report << "main=" << Rectangle(Handle()) << "\n";
        } else {
            ReportCards(report);
        }
        for (const std::string& error : FErrors)
            report << "error=" << error << "\n";
        Application->Terminate();
    }

    void ReportCards(std::ofstream& report) {
        report << "calls=" << FCalls << "\n";
        report << "header=" << (FSupporter->HeaderLabel() ? FSupporter->HeaderLabel()->Caption() : "") << "\n";
        TPCIForm* cards = FSupporter->PCIForm();
        if (!cards)
            return;
        report << "caption=" << cards->Caption() << "\n";
        report << "visible=" << IsWindowVisible(cards->Handle()) << "\n";
        for (int i = 0; i < cards->PCIMemo->Lines().Count(); ++i)
            report << "memo=" << cards->PCIMemo->Lines()[i] << "\n";
        for (int i = 0; i < FFile->Count(); ++i)
            report << "menu=" << FFile->Items(i)->Caption() << "\n";
        SendMessageA(cards->CloseButton->Handle(), BM_CLICK, 0, 0);
        bool hidden = !IsWindowVisible(cards->Handle());
        if (FFile->Count() > 1)
            SendMessageA(Handle(), WM_COMMAND, MAKEWPARAM(FFile->Items(0)->Command(), 0), 0);
        report << "reshown=" << (hidden && IsWindowVisible(cards->Handle())) << "\n";
    }

    std::string FMode;
    std::string FReportPath;
    std::vector<std::string> FTexts;
    TMainMenu* FMenu = nullptr;
    TMenuItem* FFile = nullptr;
    TSetupSupporter* FSupporter = nullptr;
    TTimer* FWatch = nullptr;
    std::string FCalls;
    std::vector<std::string> FErrors;
    static constexpr ULONGLONG LongestWait = 20000;
    const ULONGLONG FStarted = GetTickCount64();
};

THostForm* HostForm = nullptr;

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Only the desktop it runs in matters (see below).
    if (__argc > 1 && std::string(__argv[1]) == "restore-screen")
        return 0;
    Application->Initialize();
    Application->CreateForm(HostForm);
    Application->Run();
    return 0;
}
