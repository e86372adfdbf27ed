/*
 * Keeps records in a vector that grows to the capacity and is then overwritten in a circle from
 * the oldest on. The three adding methods build a record and pass it to Add, the one place where
 * entries drop out. A record holds its name as a number into a table that counts uses, so each
 * state record owns one use from InternName until Add releases it.
 */
#include "board/History.h"

#include <algorithm>

namespace board {

namespace {
// The name number of entries without a signal.
constexpr uint32_t NoName = UINT32_MAX;

SignalId SignalOfNameIndex(int index) {
    return index < SignalsPerDirection ? SignalId{Direction::Output, index}
                                       : SignalId{Direction::Input, index - SignalsPerDirection};
}
} // namespace

// At least one, since Add and At divide by the capacity.
SignalHistory::SignalHistory(size_t capacity) : FCapacity(std::max<size_t>(capacity, 1)) {}

void SignalHistory::AddState(LocalMilliseconds time, const SignalId& signal, bool bit, const std::string& name,
                             HistorySource source) {
    // The new use is counted before Add releases the oldest record's, so a name that both share
    // goes from 1 to 2 and back to 1 and is never forgotten in between.
    Add(Record{time, InternName(name), 0, HistoryEvent::State, source, static_cast<uint8_t>(SignalNameIndex(signal)),
               static_cast<uint8_t>(bit)});
}

void SignalHistory::AddReadFailed(LocalMilliseconds time, int32_t code) {
    Add(Record{time, NoName, code, HistoryEvent::ReadFailed, HistorySource::Read, 0, 0});
}

void SignalHistory::AddReadRecovered(LocalMilliseconds time) {
    Add(Record{time, NoName, 0, HistoryEvent::ReadRecovered, HistorySource::Read, 0, 0});
}

void SignalHistory::Add(const Record& record) {
    if (FRecords.size() < FCapacity) {
        FRecords.push_back(record);
        ++FCount;
        return;
    }
    // Full: the newest entry takes the place of the oldest.
    Record& oldest = FRecords[FFirst];
    if (oldest.Name != NoName)
        ReleaseName(oldest.Name);
    oldest = record;
    FFirst = (FFirst + 1) % FCapacity;
    ++FDropped;
}

HistoryEntry SignalHistory::At(size_t index) const {
    // With a capacity of 3 and FFirst at 2, index 1 is found at (2 + 1) % 3 = 0. The index must be
    // below Count(), because in a full ring a larger one wraps round to another entry.
    const Record& record = FRecords.at((FFirst + index) % FCapacity);
    HistoryEntry entry;
    entry.Time = record.Time;
    entry.Event = record.Event;
    entry.Source = record.Source;
    entry.Code = record.Code;
    // The other events carry NoName, which is no index into FNames.
    if (record.Event == HistoryEvent::State) {
        entry.Signal = SignalOfNameIndex(record.Signal);
        entry.Bit = record.Bit != 0;
        entry.Name = FNames[record.Name].Text;
    }
    return entry;
}

uint32_t SignalHistory::InternName(const std::string& name) {
    auto found = FNameIds.find(name);
    if (found != FNameIds.end()) {
        ++FNames[found->second].Uses;
        return found->second;
    }
    uint32_t id;
    // Reusing freed numbers keeps the table no longer than the most names ever in use at once.
    if (!FFreeNameIds.empty()) {
        id = FFreeNameIds.back();
        FFreeNameIds.pop_back();
    } else {
        id = static_cast<uint32_t>(FNames.size());
        FNames.emplace_back();
    }
    FNames[id] = InternedName{name, 1};
    FNameIds.emplace(name, id);
    return id;
}

void SignalHistory::ReleaseName(uint32_t id) {
    InternedName& interned = FNames[id];
    if (--interned.Uses > 0)
        return;
    // The text is the key in FNameIds, so it must be erased there before it is emptied; the swap
    // then gives up its memory too.
    FNameIds.erase(interned.Text);
    std::string().swap(interned.Text);
    FFreeNameIds.push_back(id);
}

} // namespace board
