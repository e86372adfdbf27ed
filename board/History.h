// The signal history: every change of a signal that the bench saw and every write it made, oldest first, in a ring
// that keeps the newest entries. An entry is a small fixed-size record; names, which change rarely, are kept once
// each and referred to by number, so a full history of 100,000 entries takes a few megabytes.
#pragma once

#include "board/LocalTime.h"
#include "board/Signals.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace board {

// Where a signal's state was learnt: a read-back of the board, or a write that a click on a lamp made.
enum class HistorySource : uint8_t { Read, Click };

enum class HistoryEvent : uint8_t {
    // A signal's state: Signal, Bit and Name tell it.
    State,
    // Reading the board started to fail; Code holds the library's result. No state is known from then on.
    ReadFailed,
    // Reading the board works again.
    ReadRecovered,
};

// One entry as the history hands it out.
struct HistoryEntry {
    LocalMilliseconds Time = 0;
    HistoryEvent Event = HistoryEvent::State;
    HistorySource Source = HistorySource::Read;
    // For a state: the signal, its data bit and its name at that moment.
    SignalId Signal;
    bool Bit = false;
    std::string Name;
    // For a failed read: the library's result.
    int32_t Code = 0;
};

class SignalHistory {
public:
    static constexpr size_t DefaultCapacity = 100000;

    // Keeps the newest `capacity` entries (at least one).
    explicit SignalHistory(size_t capacity = DefaultCapacity);

    void AddState(LocalMilliseconds time, const SignalId& signal, bool bit, const std::string& name,
                  HistorySource source);
    void AddReadFailed(LocalMilliseconds time, int32_t code);
    void AddReadRecovered(LocalMilliseconds time);

    // The entries kept, index 0 the oldest.
    size_t Count() const { return FCount; }
    size_t Capacity() const { return FCapacity; }
    HistoryEntry At(size_t index) const;
    // How many entries have dropped out since the history began: the oldest kept entry is the (Dropped() + 1)th ever
    // added.
    uint64_t Dropped() const { return FDropped; }

private:
    struct Record {
        LocalMilliseconds Time;
        uint32_t Name;
        int32_t Code;
        HistoryEvent Event;
        HistorySource Source;
        // SignalNameIndex of the signal: outputs 0 to 15, inputs 16 to 31.
        uint8_t Signal;
        uint8_t Bit;
    };

    void Add(const Record& record);
    uint32_t InternName(const std::string& name);
    void ReleaseName(uint32_t id);

    size_t FCapacity;
    // Oldest first once the ring is full, starting at FFirst.
    std::vector<Record> FRecords;
    size_t FFirst = 0;
    size_t FCount = 0;
    uint64_t FDropped = 0;

    // Each name once, with the number of kept entries that use it; a name no entry uses any more is forgotten and its
    // number given to the next new name.
    struct InternedName {
        std::string Text;
        size_t Uses = 0;
    };
    std::vector<InternedName> FNames;
    std::unordered_map<std::string, uint32_t> FNameIds;
    std::vector<uint32_t> FFreeNameIds;
};

} // namespace board
