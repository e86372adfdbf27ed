// The signal history: the ring that keeps the newest entries, each entry as it was added, names as they were then;
// and what a bench records from its read-backs and clicks.
#include "board/History.h"
#include "board/HistoryRecorder.h"
#include "board/HistoryText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using board::Direction;
using board::HistoryEntry;
using board::HistoryEvent;
using board::HistorySource;
using board::SignalHistory;
using board::SignalId;

// An entry as one line without its time: "out3 Pump on click", "read failed (code 2) read".
std::string Line(const HistoryEntry& entry) {
    const board::HistoryFields fields = board::FieldsOf(entry);
    std::string line;
    for (const std::string& field : {fields.Signal, fields.Name, fields.State, fields.Source}) {
        if (field.empty())
            continue;
        line += (line.empty() ? "" : " ") + field;
    }
    return line;
}

std::vector<std::string> Lines(const SignalHistory& history) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < history.Count(); ++i)
        lines.push_back(Line(history.At(i)));
    return lines;
}

TEST(SignalHistory, EntriesComeBackAsAddedOldestFirst) {
    SignalHistory history;
    history.AddState(1000, SignalId{Direction::Output, 3}, false, "Pump", HistorySource::Click);
    history.AddState(2000, SignalId{Direction::Input, 15}, true, "Door", HistorySource::Read);
    history.AddReadFailed(3000, -7);
    history.AddReadRecovered(4000);

    ASSERT_EQ(history.Count(), 4u);
    EXPECT_EQ(history.Dropped(), 0u);
    const HistoryEntry click = history.At(0);
    EXPECT_EQ(click.Time, 1000);
    EXPECT_EQ(click.Event, HistoryEvent::State);
    EXPECT_EQ(click.Signal, (SignalId{Direction::Output, 3}));
    EXPECT_FALSE(click.Bit);
    EXPECT_EQ(click.Name, "Pump");
    EXPECT_EQ(click.Source, HistorySource::Click);
    const HistoryEntry read = history.At(1);
    EXPECT_EQ(read.Signal, (SignalId{Direction::Input, 15}));
    EXPECT_TRUE(read.Bit);
    EXPECT_EQ(read.Source, HistorySource::Read);
    EXPECT_EQ(history.At(2).Event, HistoryEvent::ReadFailed);
    EXPECT_EQ(history.At(2).Code, -7);
    EXPECT_EQ(history.At(3).Event, HistoryEvent::ReadRecovered);
    EXPECT_EQ(history.At(3).Time, 4000);
}

TEST(SignalHistory, TheRingKeepsTheNewestHundredThousand) {
    SignalHistory history;
    ASSERT_EQ(history.Capacity(), 100000u);
    const int added = 100000 + 2345;
    for (int i = 0; i < added; ++i)
        history.AddState(i, SignalId{Direction::Input, i % 16}, i % 2 != 0, "Name " + std::to_string(i % 50),
                         HistorySource::Read);

    ASSERT_EQ(history.Count(), 100000u);
    EXPECT_EQ(history.Dropped(), 2345u);
    for (size_t index : {size_t{0}, size_t{1}, size_t{54321}, size_t{99999}}) {
        const int number = static_cast<int>(index) + 2345;
        const HistoryEntry entry = history.At(index);
        EXPECT_EQ(entry.Time, number) << "index " << index;
        EXPECT_EQ(entry.Signal.Number, number % 16) << "index " << index;
        EXPECT_EQ(entry.Name, "Name " + std::to_string(number % 50)) << "index " << index;
    }
}

// A name that changed stays as it was in the entries made before; a name whose entries all dropped out makes room
// for new names without disturbing the entries that remain.
TEST(SignalHistory, EveryEntryKeepsTheNameOfItsMoment) {
    SignalHistory history(4);
    const SignalId out0{Direction::Output, 0};
    history.AddState(1, out0, true, "Pump", HistorySource::Read);
    history.AddState(2, out0, false, "Pump left", HistorySource::Click);
    history.AddState(3, out0, true, "Pump", HistorySource::Read);
    history.AddState(4, out0, false, "", HistorySource::Click);
    EXPECT_EQ(Lines(history), (std::vector<std::string>{"out0 Pump off read", "out0 Pump left on click",
                                                        "out0 Pump off read", "out0 on click"}));

    // "Pump left" and then the first "Pump" drop out; new names reuse what they held.
    history.AddState(5, out0, true, "Heater", HistorySource::Read);
    history.AddState(6, out0, false, "Valve", HistorySource::Click);
    history.AddState(7, out0, true, "Fan", HistorySource::Read);
    EXPECT_EQ(Lines(history), (std::vector<std::string>{"out0 on click", "out0 Heater off read", "out0 Valve on click",
                                                        "out0 Fan off read"}));
    EXPECT_EQ(history.Dropped(), 3u);
}

board::SignalRead Read(uint16_t outputs, uint16_t inputs) {
    board::SignalRead read;
    read.States = board::SignalStates({static_cast<uint8_t>(outputs), static_cast<uint8_t>(outputs >> 8),
                                       static_cast<uint8_t>(inputs), static_cast<uint8_t>(inputs >> 8)});
    return read;
}

board::SignalRead Failed(int32_t result) {
    board::SignalRead read;
    read.Result = result;
    return read;
}

std::string NameOf(int nameIndex) {
    return nameIndex == 3 ? "Pump" : nameIndex == 16 ? "Door" : "";
}

// What the bench itself records is tested on the simulated board (tests/iobench); here the cases a board cannot easily
// be made to show.
TEST(HistoryRecorder, StatesOnlyFromASuccessfulReadAllThirtyTwoAtTheFirst) {
    SignalHistory history;
    board::HistoryRecorder recorder(history);
    // Clicks before any read-back, a first read-back that fails, failing again: one entry for the failure.
    recorder.RecordClick(1, 3, false, "Pump");
    recorder.RecordRead(2, Failed(5), NameOf);
    recorder.RecordRead(3, Failed(6), NameOf);
    EXPECT_EQ(Lines(history), (std::vector<std::string>{"out3 Pump on click", "read failed (code 5) read"}));

    // Reading works: that is said, then every signal follows, outputs 0 to 15 then inputs 0 to 15.
    recorder.RecordRead(4, Read(0xFFF7, 0x0001), NameOf);
    std::vector<std::string> lines = Lines(history);
    ASSERT_EQ(lines.size(), 2u + 1u + 32u);
    EXPECT_EQ(lines[2], "read ok read");
    EXPECT_EQ(lines[3], "out0 off read");
    EXPECT_EQ(lines[6], "out3 Pump on read");
    EXPECT_EQ(lines[18], "out15 off read");
    EXPECT_EQ(lines[19], "in0 Door high read");
    EXPECT_EQ(lines[20], "in1 low read");
    EXPECT_EQ(lines[34], "in15 low read");

    // From then on only what differs from the last state recorded, a click's included.
    recorder.RecordClick(5, 3, true, "Pump");
    recorder.RecordRead(6, Read(0xFFFF, 0x0001), NameOf);
    recorder.RecordClick(7, 4, false, "");
    recorder.RecordRead(8, Read(0xFFFF, 0x8000), NameOf);
    lines = Lines(history);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 35, lines.end()),
              (std::vector<std::string>{"out3 Pump off click", "out4 on click", "out4 off read", "in0 Door low read",
                                        "in15 high read"}));
}

// Each read-back that records something takes the time once, for all its entries; one that records nothing leaves
// the clock alone.
TEST(HistoryRecorder, TakesTheTimeOnlyForAReadBackThatRecords) {
    SignalHistory history;
    board::HistoryRecorder recorder(history);
    int asked = 0;
    board::LocalMilliseconds now = 0;
    const board::HistoryRecorder::Clock clock = [&] {
        ++asked;
        return now;
    };
    struct Step {
        board::SignalRead Read;
        int Asked;
        size_t Added;
    };
    const Step steps[] = {
        {Read(0x0000, 0x0000), 1, 32}, // the first read-back: every signal
        {Read(0x0000, 0x0000), 0, 0},  // nothing changed
        {Read(0x0001, 0x8000), 1, 2},  // two changes, one time
        {Failed(7), 1, 1},             // reading starts to fail
        {Failed(7), 0, 0},             // still failing
        {Read(0x0001, 0x8000), 1, 1},  // works again, nothing else changed
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << &step - steps);
        const size_t before = history.Count();
        asked = 0;
        ++now;
        recorder.RecordRead(clock, step.Read, NameOf);
        EXPECT_EQ(asked, step.Asked);
        ASSERT_EQ(history.Count() - before, step.Added);
        for (size_t i = before; i < history.Count(); ++i)
            EXPECT_EQ(history.At(i).Time, now);
    }
}

} // namespace
