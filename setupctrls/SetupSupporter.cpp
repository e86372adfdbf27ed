#include "SetupSupporter.h"

#include "SupporterTexts.h"

#include "driverbinding/LLTRELWDM.h"

#include "vcl/Forms.h"
#include "vcl/Guards.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace setupctrls {

using namespace vcl;

namespace {
constexpr UINT_PTR TimerId = 1;
constexpr UINT TimerPeriod = 100;
// The help view's background, a light grey.
constexpr TColor HelpBackground = 0xDDDDDD;
// The help document's dark grey, the first entry of its colour table. The view draws colour index 0 as its automatic
// colour, which is this default rather than the system's window text.
constexpr TColor HelpText = 0x404040;
} // namespace

TSetupSupporter::TSetupSupporter(TComponent* owner) : TComponent(owner) {
    FTimerWindow = std::make_unique<TUtilityWindow>([this](TMessage& message) { return TimerWndProc(message); });
}

TSetupSupporter::~TSetupSupporter() {
    Application->CancelIdleTasks(this);
    FCalibrating = false;
    FShowHelpPending = false;
    UpdateTimer();
    FTimerWindow.reset();
}

void TSetupSupporter::SetOnBeginCalib(TNotifyEvent handler) {
    FOnBeginCalib = std::move(handler);
    UpdateTimer();
}

// ---------------------------------------------------------------------------------------------- timer

void TSetupSupporter::UpdateTimer() {
    KillTimer(FTimerWindow->Handle(), TimerId);
    if ((FCalibrating || FShowHelpPending) && !StartTimer(TimerPeriod))
        throw EOutOfResources("Not enough timers available");
}

bool TSetupSupporter::StartTimer(UINT milliseconds) {
    return SetTimer(FTimerWindow->Handle(), TimerId, milliseconds, nullptr) != 0;
}

bool TSetupSupporter::TimerWndProc(TMessage& message) {
    if (message.Msg != WM_TIMER)
        return false;
    message.Result = 0;
    // The error report's box runs a loop of its own while the timer goes on; a tick that came through it would fail
    // the same way and stack box on box, so ticks wait until the report is over.
    if (FReportingTickError)
        return true;
    // No error may leave the tick: it is reported with the supporter as sender, and the next tick comes as usual.
    try {
        TimerTick();
    } catch (const std::exception& error) {
        ReportTickError(error);
    } catch (...) {
        ReportTickError(Exception("Unknown error"));
    }
    return true;
}

void TSetupSupporter::ReportTickError(const std::exception& error) {
    TFlagRestorer reporting(FReportingTickError, true);
    Application->HandleException(this, error);
}

void TSetupSupporter::TimerTick() {
    if (!FShowHelpPending) {
        CalibrationPass();
        return;
    }
    // The flag is cleared only once the window is up, so a failed show is tried again at the next tick.
    if (FHelpForm)
        FHelpForm->Show();
    FShowHelpPending = false;
    UpdateTimer();
}

// ---------------------------------------------------------------------------------------------- building

void TSetupSupporter::AppIdle(TObject* sender, bool&) {
    // Once only: the handler takes itself out before it builds anything.
    if (auto* application = dynamic_cast<TApplication*>(sender))
        application->OnIdle = nullptr;
    BuildWindows();
}

TCustomForm& TSetupSupporter::MainWindow() const {
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    if (!form)
        throw Exception("The setup supporter " + Name() + " needs a form as its owner");
    return *form;
}

void TSetupSupporter::BuildWindows() {
    if (IsDesigning())
        return;
    TCustomForm& mainWindow = MainWindow();
    const std::string cardName = CardName();
    BuildHeaderLabel(mainWindow);
    BuildHelpWindow(mainWindow, cardName);
    BuildTechWindow(mainWindow);
    bool found = true;
    if (OnGetCardString)
        found = BuildCardList(mainWindow, cardName);
    FHeaderLabel->SetCaption(HeaderCaption(cardName, bSeries, found));
    FShowHelpPending = true;
    UpdateTimer();
    // Not now: the header label built here must reach the screen first.
    Application->QueueIdleTask(this, [this] { PrepareHelpWindow(); });
}

void TSetupSupporter::PrepareHelpWindow() {
    // Making the rich-text view (its library loaded, the document read in) takes about as long as the tick's wait;
    // made hidden ahead of it, the window only has to be shown at the tick.
    if (FHelpForm && FShowHelpPending)
        FHelpForm->HandleNeeded();
}

void TSetupSupporter::BuildHeaderLabel(TCustomForm& mainWindow) {
    auto* label = new TLabel(&mainWindow);
    FHeaderLabel = label;
    label->SetName("HeaderLabel");
    label->SetAlign(TAlign::alTop);
    label->SetAlignment(TAlignment::taCenter);
    label->Font().SetSize(18);
    label->Font().SetName("Tahoma");
    label->Font().SetStyle(fsBold);
    label->Font().SetColor(clBlack);
    label->SetParent(&mainWindow);
}

void TSetupSupporter::BuildHelpWindow(TCustomForm& mainWindow, const std::string& cardName) {
    auto* help = new THelpForm(&mainWindow);
    FHelpForm = help;
    help->SetName("HelpForm");
    help->SetCaption("Instructions for Settings utility");
    help->SetFormStyle(TFormStyle::fsStayOnTop);
    help->SetPosition(TPosition::poMainFormCenter);

    auto* label = new TLabel(help);
    help->HelpLabel = label;
    label->SetName("HelpLabel");
    label->SetAlign(TAlign::alTop);
    label->SetAlignment(TAlignment::taCenter);
    label->SetCaption("How to use this program");
    label->Font().SetSize(12);
    label->Font().SetName("Verdana");
    label->Font().SetStyle(fsBold);
    label->SetParent(help);

    auto* rich = new TRichEdit(help);
    help->HelpRich = rich;
    rich->SetName("HelpRich");
    rich->SetBounds(0, 24, 305, 73);
    rich->SetReadOnly(true);
    rich->SetScrollBars(TScrollStyle::ssVertical);
    rich->SetParent(help);
    rich->SetColor(HelpBackground);
    rich->Font().SetColor(HelpText);
    rich->LoadRichText(HelpDocument(THelpWording{CompanyName, cardName, bSeries, MultiPort, bool(OnGetCardString)}));
    label->SetLabelledControl(rich);

    auto* start = new TButton(help);
    help->StartButton = start;
    start->SetName("StartButton");
    start->SetDefault(true);
    start->SetCancel(true);
    start->SetBounds(0, 105, 173, 25);
    start->SetCaption("Start");
    start->SetParent(help);
    start->SetTabOrder(0);
    start->OnClick = [help](TObject* sender) { help->StartButtonClick(sender); };

    help->SetClientWidth(rich->Width());
    help->SetAutoSize(true);
    help->SetAutoSize(false);
    help->SetClientHeight(help->ClientHeight() + 8);
    rich->SetAnchors(akLeft | akTop | akRight | akBottom);
    // Anchored to the bottom alone: it keeps its distance to the bottom edge and stays centred across.
    start->SetLeft((help->ClientWidth() - start->Width()) / 2);
    start->SetAnchors(akBottom);
    TClientSize scaled =
        ScaledClientSize(TClientSize{help->ClientWidth(), help->ClientHeight()}, Screen->Width(), Screen->Height());
    help->SetClientWidth(scaled.Width);
    help->SetClientHeight(scaled.Height);
}

void TSetupSupporter::BuildTechWindow(TCustomForm& mainWindow) {
    auto* tech = new TTechForm(&mainWindow);
    FTechForm = tech;
    tech->SetName("TechForm");
    tech->SetCaption("Technical Support");
    tech->SetFormStyle(TFormStyle::fsStayOnTop);
    tech->SetPosition(TPosition::poDefault);

    auto* memo = new TMemo(tech);
    tech->TechMemo = memo;
    memo->SetName("TechMemo");
    memo->SetBounds(8, 8, 305, 89);
    memo->SetReadOnly(true);
    memo->SetScrollBars(TScrollStyle::ssVertical);
    memo->SetParent(tech);
    memo->SetText(SupportText(CompanyName, CallHow));
    // No label names the text; its window's caption does, for a screen reader.
    memo->SetAccessibleName(tech->Caption());

    auto* close = new TButton(tech);
    tech->CloseButton = close;
    close->SetName("CloseButton");
    close->SetBounds(165, 105, 73, 25);
    close->SetCancel(true);
    close->SetCaption("Close");
    close->SetParent(tech);
    close->SetTabOrder(0);
    close->OnClick = [this](TObject* sender) { CloseButtonClick(sender); };

    tech->SetAutoSize(true);
    tech->SetAutoSize(false);
    memo->SetAnchors(akLeft | akTop | akRight | akBottom);
    close->SetLeft((tech->ClientWidth() - close->Width()) / 2);
    close->SetAnchors(akBottom);
}

void TSetupSupporter::AddCardListMenuEntry(TCustomForm& mainWindow, const std::string& cardName) {
    TMainMenu* menu = mainWindow.Menu();
    if (!menu)
        return;
    TMenuItem* file = menu->Items()->Find("&File");
    if (!file)
        return;
    auto* entry = new TMenuItem(file);
    entry->SetName("DisplayPCI");
    entry->SetCaption(CardListMenuCaption(cardName));
    entry->OnClick = [this](TObject* sender) { ShowCardList(sender); };
    file->Insert(0, entry);
}

bool TSetupSupporter::BuildCardList(TCustomForm& mainWindow, const std::string& cardName) {
    AddCardListMenuEntry(mainWindow, cardName);

    auto* cards = new TPCIForm(&mainWindow);
    FPCIForm = cards;
    cards->SetName("PCIForm");
    cards->SetCaption(CardListCaption(cardName));
    cards->SetFormStyle(TFormStyle::fsStayOnTop);
    cards->SetPosition(TPosition::poDefault);
    cards->Show();

    auto* memo = new TMemo(cards);
    cards->PCIMemo = memo;
    memo->SetName("PCIMemo");
    memo->SetBounds(8, 8, 305, 89);
    memo->Font().SetName("Tahoma");
    memo->Font().SetSize(10);
    memo->Font().SetStyle(fsBold);
    memo->SetReadOnly(true);
    memo->SetScrollBars(TScrollStyle::ssVertical);
    memo->SetParent(cards);
    memo->SetAccessibleName(cards->Caption());

    auto* close = new TButton(cards);
    cards->CloseButton = close;
    close->SetName("CloseButton");
    close->SetBounds((cards->Width() - 73) / 2, 105, 73, 25);
    close->SetCancel(true);
    close->SetCaption("Close");
    close->SetParent(cards);
    close->SetTabOrder(0);
    close->OnClick = [this](TObject* sender) { CloseButtonClick(sender); };

    cards->SetAutoSize(true);
    cards->SetAutoSize(false);
    memo->SetAnchors(akLeft | akTop | akRight | akBottom);
    close->SetAnchors(akBottom);

    driverbinding::BindLibrary();
    // The count is asked for even when the library is incomplete; without the library or the entry point there is
    // nothing to ask, which counts as no card.
    int32_t count = driverbinding::GetNumCards ? driverbinding::GetNumCards() : 0;
    bool found = false;
    if (count > 0) {
        memo->Lines().Clear();
        for (int32_t card = 0; card < count; ++card) {
            std::string text = OnGetCardString(this, card);
            if (text.empty())
                continue;
            // A text holding line breaks becomes several lines.
            memo->Lines().Add(text);
            found = true;
        }
    }
    if (!found)
        memo->SetText("No Card Found");
    return found;
}

void TSetupSupporter::ShowCardList(TObject*) {
    if (FPCIForm)
        FPCIForm->Show();
}

void TSetupSupporter::CloseButtonClick(TObject* sender) {
    auto* control = dynamic_cast<TControl*>(sender);
    if (control && control->Parent())
        control->Parent()->Hide();
}

} // namespace setupctrls
