// HistoryBench: what IoBench's signal history costs, measured on the real bench window in this process against the
// simulated board (TRELUSB.dll beside this program). Usage:
//   HistoryBench open <rounds>   opening the history window with 10, 30 and 100,000 entries
//   HistoryBench poll <rounds>   a poll with the history against the same poll without it
//   HistoryBench soak <polls>    a full history, then polls with changes: handles and memory
//
// open   One line per round and size (10, 30 and 100,000 entries): "round <n> entries <count> open <ms>". A fresh bench
//        each time, its history filled directly, then the system menu's "Signal History..." until the window and its
//        list are painted. 30 entries are the fewest that need the list's scroll bar.
// poll   One line per round and kind: "round <n> <kind> history <ms> plain <ms>", the mean of one poll over a batch,
//        the paints it leaves included.
//        "history" is the bench's own poll (read-back, lamps, history); "plain" is the poll as it was before there
//        was a history: the read-back and the lamps' colours alone. Kinds: "steady" (nothing changes), "changing"
//        (an output is switched between polls, so the poll sees it and its looped-back input change) and
//        "watched" (changing, with the history window open and following).
// soak   "empty private <bytes>", "full private <bytes>" (the ring filled to its 100,000 entries), then
//        "baseline ..." after a warm-up and "end ..." after the polls, each "gdi <n> user <n> private <bytes>".
//        Every poll follows a click on the next output lamp, with the history window open.
#include "ProcessProbe.h"
#include "Stopwatch.h"
#include "Unit1.h"

#include "board/UsbLibrary.h"

#include "vcl/Forms.h"
#include "vcl/Guards.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

using namespace vcl;

namespace {

// Lets the windows handle everything pending, paints included.
void Settle() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A simulated board of this run's own: one supported board whose inputs follow its outputs.
void ConfigureBoard() {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string config = std::string(folder) + "HistoryBench.sim";
    std::ofstream(config, std::ios::trunc) << "device 0\nproduct 0x8011\nname Bench board\nloopback on\n";
    DeleteFileA((config + ".state").c_str());
    SetEnvironmentVariableA("TRELUSB_SIM", config.c_str());
}

TOwned<TForm1> ShownBench() {
    TOwned<TForm1> bench(new TForm1(nullptr));
    bench->Timer1->SetEnabled(false);
    bench->Show();
    Settle();
    return bench;
}

// One input changing every 10 ms for as long as it takes, an hour ago.
void Fill(TForm1& bench, int entries) {
    const board::LocalMilliseconds start = board::LocalMillisecondsNow() - 3600 * 1000;
    for (int i = 0; i < entries; ++i)
        bench.HistoryForTesting().AddState(start + 10 * i, board::SignalId{board::Direction::Input, i % 16}, i % 2 != 0,
                                           "Name " + std::to_string(i % 32), board::HistorySource::Read);
}

double OpenHistory(int entries) {
    TOwned<TForm1> bench = ShownBench();
    Fill(*bench, entries);
    Stopwatch watch;
    bench->HistoryItemClick(bench.get());
    bench->HistoryForm->Update();
    bench->HistoryForm->ListView1->Update();
    Settle();
    return watch.ElapsedMs();
}

// The poll as it was before the history: the read-back and the lamps' colours.
void PlainPoll(TForm1& bench) {
    if (std::optional<board::SignalStates> states = board::ReadSignals(DeviceIndex)) {
        for (int n = 0; n < board::SignalsPerDirection; ++n) {
            bench.OutPanels[n]->SetColor(LampColor(states->OutputBit(n)));
            bench.InPanels[n]->SetColor(LampColor(states->InputBit(n)));
        }
    } else {
        for (int n = 0; n < board::SignalsPerDirection; ++n) {
            bench.OutPanels[n]->SetColor(UnknownStateColor);
            bench.InPanels[n]->SetColor(UnknownStateColor);
        }
    }
}

// The mean time of one poll over a batch, in milliseconds, the paints it leaves included; with `changing`, an output
// lamp is clicked before each poll, and that click and its paints are not timed.
template <class Poll> double TimePolls(TForm1& bench, bool changing, int& nextLamp, Poll poll) {
    const int batch = 100;
    double total = 0;
    for (int i = 0; i < batch; ++i) {
        if (changing)
            bench.OutPanelClick(bench.OutPanels[nextLamp++ % board::SignalsPerDirection]);
        Settle();
        Stopwatch watch;
        poll();
        Settle();
        total += watch.ElapsedMs();
    }
    return total / batch;
}

int MeasureOpen(int rounds) {
    std::printf("about opening the history window with 10, 30 and 100,000 entries\n");
    for (int round = 1; round <= rounds; ++round) {
        // The order turns from round to round, so that no size always gains from what another left warm.
        const int sizes[] = {10, 30, 100000};
        for (int i = 0; i < 3; ++i) {
            const int entries = sizes[(i + round) % 3];
            std::printf("round %d entries %d open %.4f\n", round, entries, OpenHistory(entries));
        }
        std::fflush(stdout);
    }
    return 0;
}

int MeasurePoll(int rounds) {
    std::printf("about one poll with the history against the poll without it\n");
    TOwned<TForm1> bench = ShownBench();
    int nextLamp = 0;
    // The first poll records all 32 signals; it belongs to no round.
    bench->Timer1Timer(bench->Timer1);
    for (int round = 1; round <= rounds; ++round) {
        for (const char* kind : {"steady", "changing", "watched"}) {
            const bool changing = std::string(kind) != "steady";
            if (std::string(kind) == "watched")
                bench->HistoryItemClick(bench.get());
            const double history = TimePolls(*bench, changing, nextLamp, [&] { bench->Timer1Timer(bench->Timer1); });
            const double plain = TimePolls(*bench, changing, nextLamp, [&] { PlainPoll(*bench); });
            if (bench->HistoryForm)
                bench->HistoryForm->Hide();
            std::printf("round %d %s history %.5f plain %.5f\n", round, kind, history, plain);
        }
        std::fflush(stdout);
    }
    return 0;
}

void PrintResources(const char* label) {
    probe::ProcessResources resources;
    probe::MeasureResources(GetCurrentProcessId(), resources);
    std::printf("%s gdi %ld user %ld private %llu\n", label, resources.gdiObjects, resources.userObjects,
                resources.privateBytes);
    std::fflush(stdout);
}

unsigned long long PrivateBytes() {
    probe::ProcessResources resources;
    probe::MeasureResources(GetCurrentProcessId(), resources);
    return resources.privateBytes;
}

int Soak(int polls) {
    std::printf("about a full history, then %d polls each after a click, with the history window open\n", polls);
    TOwned<TForm1> bench = ShownBench();
    bench->HistoryItemClick(bench.get());
    Settle();
    std::printf("empty private %llu\n", PrivateBytes());
    Fill(*bench, static_cast<int>(board::SignalHistory::DefaultCapacity));
    bench->Timer1Timer(bench->Timer1);
    Settle();
    std::printf("full private %llu\n", PrivateBytes());

    int nextLamp = 0;
    const auto drive = [&](int count) {
        for (int i = 0; i < count; ++i) {
            bench->OutPanelClick(bench->OutPanels[nextLamp++ % board::SignalsPerDirection]);
            bench->Timer1Timer(bench->Timer1);
            Settle();
        }
    };
    drive(1000);
    PrintResources("baseline");
    drive(polls);
    PrintResources("end");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    const int count = argc == 3 ? std::atoi(argv[2]) : 0;
    if ((mode != "open" && mode != "poll" && mode != "soak") || count <= 0) {
        std::fprintf(stderr, "usage: HistoryBench open|poll <rounds> | HistoryBench soak <polls>\n");
        return 2;
    }
    Application->Initialize();
    Application->OnException = [](TObject*, const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        std::exit(1);
    };
    ConfigureBoard();
    // The bench saves its names beside the program when it goes; none are left behind.
    const std::string names = board::SignalNamesIniPath();
    struct RemoveNames {
        std::string Path;
        ~RemoveNames() { DeleteFileA(Path.c_str()); }
    } removeNames{names};
    if (std::optional<platform::LibraryProblem> problem = board::BindUsbLibrary()) {
        std::fprintf(stderr, "the simulated board's TRELUSB.dll beside this program cannot be used\n");
        return 1;
    }
    try {
        if (mode == "open")
            return MeasureOpen(count);
        if (mode == "poll")
            return MeasurePoll(count);
        return Soak(count);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
}
