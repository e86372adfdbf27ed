// kio watch: the board read with a steady rhythm, and each change of a signal's state printed as it is seen.
#include "BenchNames.h"
#include "CommandError.h"
#include "Commands.h"
#include "Console.h"
#include "Interrupt.h"
#include "TabFields.h"
#include "Ticker.h"
#include "ValueParsing.h"

#include "board/CsvField.h"
#include "board/LocalTime.h"
#include "board/ReadFailureWatcher.h"
#include "board/SignalIo.h"
#include "board/Signals.h"

#include <windows.h>

#include <cstdio>
#include <optional>

namespace kio {

namespace {

constexpr int64_t DefaultInterval = 100;
constexpr int64_t ShortestInterval = 10;
constexpr int64_t LongestInterval = 10000;
constexpr int64_t LongestWatch = 24LL * 60 * 60 * 1000;
constexpr long long MostChanges = 999999999;

struct WatchSettings {
    int64_t Interval = DefaultInterval;
    // Ends after this many changes, or after this many milliseconds; without either only an interruption ends it.
    std::optional<long long> Count;
    std::optional<int64_t> Duration;
    bool Csv = false;
};

WatchSettings WatchSettingsOf(const OptionValues& values) {
    WatchSettings options;
    options.Interval = values.Find<int64_t>("interval").value_or(DefaultInterval);
    options.Count = values.Find<long long>("count");
    options.Duration = values.Find<int64_t>("duration");
    options.Csv = values.Switched("csv");
    return options;
}

// The lines of a watch, plain or as CSV. Plain: "09:30:05.123	out3	on	Pump" for a change, and comment lines
// "# 09:30:05.123 read failed (code 2)" and "# 09:30:06.123 read ok". CSV (RFC 4180): the header
// "time,signal,name,state", rows "2026-12-16T09:30:05.123,out3,Pump,on", and the comment lines
// "# read failed (code 2)" and "# read ok".
class WatchReport {
public:
    WatchReport(bool csv, const board::SignalNameList& names) : FCsv(csv), FNames(names) {}

    std::string Header() const { return FCsv ? Line("time,signal,name,state") : std::string(); }

    std::string StateRow(const SYSTEMTIME& time, const board::SignalId& signal,
                         const board::SignalStates& states) const {
        const std::string id = board::SignalIdText(signal);
        const std::string name = NameOf(FNames, signal);
        const char* state = states.StateWord(signal);
        if (FCsv)
            return Line(board::CsvRecord({board::IsoLocalTime(time), id, name, state}));
        return Line(TabLine({ClockTime(time), id, state, name}));
    }

    std::string ReadFailed(const SYSTEMTIME& time, int32_t code) const {
        return Comment(time, "read failed (code " + std::to_string(code) + ")");
    }

    std::string ReadOk(const SYSTEMTIME& time) const { return Comment(time, "read ok"); }

    bool ListsStatesAtStart() const { return FCsv; }

private:
    static std::string Line(const std::string& text) { return text + OutputStream::LineEnd; }

    // "09:30:05.123".
    static std::string ClockTime(const SYSTEMTIME& time) {
        char text[sizeof "65535:65535:65535.65535"];
        std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", time.wHour, time.wMinute, time.wSecond,
                      time.wMilliseconds);
        return text;
    }

    std::string Comment(const SYSTEMTIME& time, const std::string& text) const {
        return Line(FCsv ? "# " + text : "# " + ClockTime(time) + " " + text);
    }

    bool FCsv;
    const board::SignalNameList& FNames;
};

} // namespace

const OptionList& WatchOptions() {
    static const OptionList options = {
        ValueOption("interval", "T", "Reads every T, 10ms to 10s (default 100ms).",
                    DurationValue(ShortestInterval, LongestInterval, "10ms to 10s")),
        ValueOption("count", "N", "Ends after N changes.",
                    WholeNumberValue(1, MostChanges, "a number of changes from 1 to " + std::to_string(MostChanges))),
        ValueOption("duration", "T",
                    "Ends after T, 1ms to 24h; with --count, ending so before N changes is exit code 9.",
                    DurationValue(1, LongestWatch, "1ms to 24h")),
        SwitchOption("csv", "Prints time,signal,name,state: a row for every signal at the start, then one for each "
                            "change."),
    };
    return options;
}

int RunWatch(Invocation& invocation) {
    const WatchSettings options = WatchSettingsOf(invocation.Options);
    const board::SignalNameList& names = invocation.Names;
    const int32_t device = invocation.Device;

    const WatchReport report(options.Csv, names);
    Ticker reads;
    Ticker end;
    InterruptWatch interrupts;
    reads.StartPeriodic(options.Interval);
    if (options.Duration)
        end.StartOnce(*options.Duration);
    OutputStream& output = StandardOutput();
    output.Write(report.Header());

    // The last states actually read: changes are told against them, also across a time of failing reads.
    std::optional<board::SignalStates> last;
    board::ReadFailureWatcher readFailures;
    long long changes = 0;
    for (;;) {
        // The read's moment costs little to take; turning it into local time looks at the time-zone rules, so that is
        // done only for a read that has something to tell.
        FILETIME readAt;
        GetSystemTimeAsFileTime(&readAt);
        const board::SignalRead read = board::ReadAllSignals(device);
        std::optional<SYSTEMTIME> localReadAt;
        const auto now = [&]() -> const SYSTEMTIME& {
            if (!localReadAt) {
                FILETIME local;
                FileTimeToLocalFileTime(&readAt, &local);
                FileTimeToSystemTime(&local, &localReadAt.emplace());
            }
            return *localReadAt;
        };
        std::string text;
        const board::ReadFailureWatcher::Change change = readFailures.Note(read.Succeeded());
        if (change == board::ReadFailureWatcher::Change::StartedFailing)
            text += report.ReadFailed(now(), read.Result);
        else if (change == board::ReadFailureWatcher::Change::ReadsAgain)
            text += report.ReadOk(now());
        if (read.States) {
            for (const board::SignalId& signal : board::AllSignals()) {
                if (!last && report.ListsStatesAtStart()) {
                    text += report.StateRow(now(), signal, *read.States);
                } else if (last && last->Bit(signal) != read.States->Bit(signal) &&
                           (!options.Count || changes < *options.Count)) {
                    text += report.StateRow(now(), signal, *read.States);
                    ++changes;
                }
            }
            last = read.States;
        }
        // A reader that has gone (the other end of a pipe) wants no more.
        if (!text.empty() && !output.Write(text))
            break;
        if (options.Count && changes >= *options.Count)
            break;
        const HANDLE wakes[] = {interrupts.Event(), end.Handle(), reads.Handle()};
        const DWORD woken = WaitForMultipleObjects(3, wakes, FALSE, INFINITE);
        // A script that waits for N changes must be able to tell that they did not come in time.
        if (woken == WAIT_OBJECT_0 + 1 && options.Count)
            return ExitWatchTimedOut;
        if (woken != WAIT_OBJECT_0 + 2)
            break;
    }
    return ExitDone;
}

} // namespace kio
