/*
 * Compares each successful read-back with the last recorded state of every signal and adds only
 * the differences to the history. Reads and clicks share FRecorded, so a click changes what the
 * next read is compared with.
 */
#include "board/HistoryRecorder.h"

namespace board {

void HistoryRecorder::RecordRead(const Clock& now, const SignalRead& read, const NameOf& nameOf) {
    // Filled on first use, so all entries of one read-back carry the same time.
    std::optional<LocalMilliseconds> taken;
    const auto time = [&] {
        if (!taken)
            taken = now();
        return *taken;
    };
    const ReadFailureWatcher::Change change = FReads.Note(read.Succeeded());
    if (change == ReadFailureWatcher::Change::StartedFailing)
        FHistory.AddReadFailed(time(), read.Result);
    else if (change == ReadFailureWatcher::Change::ReadsAgain)
        FHistory.AddReadRecovered(time());
    if (!read.Succeeded())
        return;
    for (Direction kind : {Direction::Output, Direction::Input}) {
        for (int number = 0; number < SignalsPerDirection; ++number) {
            const SignalId signal{kind, number};
            const int index = SignalNameIndex(signal);
            const bool bit = read.States->Bit(signal);
            // Until the first successful read no signal is skipped, not even one that a click has
            // already recorded.
            if (FReadOnce && FRecorded[index] == bit)
                continue;
            FHistory.AddState(time(), signal, bit, nameOf(index), HistorySource::Read);
            FRecorded[index] = bit;
        }
    }
    FReadOnce = true;
}

void HistoryRecorder::RecordRead(LocalMilliseconds time, const SignalRead& read, const NameOf& nameOf) {
    RecordRead([time] { return time; }, read, nameOf);
}

void HistoryRecorder::RecordClick(LocalMilliseconds time, int output, bool bit, const std::string& name) {
    const SignalId signal{Direction::Output, output};
    FHistory.AddState(time, signal, bit, name, HistorySource::Click);
    // Once a read has succeeded, a click to true followed by a read of true adds nothing, while a
    // read of false adds an entry.
    FRecorded[SignalNameIndex(signal)] = bit;
}

} // namespace board
