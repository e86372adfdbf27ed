// What a bench writes into its signal history from its polls and from the writes its clicks make.
//
// The first successful read-back records all 32 signals, outputs 0 to 15 then inputs 0 to 15, so that a reader knows
// every signal's state from the first poll on. After that a read-back records only the signals whose state differs
// from the last one recorded for them; a click records the output's new state, so a read-back that confirms it adds
// nothing, and one that finds the output otherwise (the write did not take) records what it found.
// A failing read-back records one entry when reading starts to fail and one when it works again, and never a state:
// the first read-back after the failure records the signals that differ from their last recorded state.
#pragma once

#include "board/History.h"
#include "board/ReadFailureWatcher.h"
#include "board/SignalIo.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace board {

class HistoryRecorder {
public:
    explicit HistoryRecorder(SignalHistory& history) : FHistory(history) {}

    // The name of a signal by its name index (outputs 0 to 15, inputs 16 to 31); asked only for signals recorded.
    using NameOf = std::function<std::string(int nameIndex)>;

    // The local time an entry gets. Asked once per read-back that records something, and never for one that does
    // not: most polls record nothing, and the local time is dear to take (the system converts through the time zone).
    using Clock = std::function<LocalMilliseconds()>;

    void RecordRead(const Clock& now, const SignalRead& read, const NameOf& nameOf);
    // A read-back at a time already known.
    void RecordRead(LocalMilliseconds time, const SignalRead& read, const NameOf& nameOf);
    void RecordClick(LocalMilliseconds time, int output, bool bit, const std::string& name);

private:
    SignalHistory& FHistory;
    // The last state recorded for each signal, by name index; nothing before the first successful read.
    std::array<std::optional<bool>, SignalsPerDirection * 2> FRecorded{};
    bool FReadOnce = false;
    ReadFailureWatcher FReads;
};

} // namespace board
