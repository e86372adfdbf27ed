// The signal history as text: the fields the history window shows, the CSV file as a whole, and saving it.
#include "TestFiles.h"

#include "board/BoardError.h"
#include "board/HistoryText.h"

#include "harness/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using board::Direction;
using board::HistorySource;
using board::SignalHistory;
using board::SignalId;

// Every entry falls on 16 December 2026, so the tests choose just the time of day, and any field
// not set here, such as the weekday, stays zero.
board::LocalMilliseconds At(WORD hour, WORD minute, WORD second, WORD milliseconds) {
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = 16;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = milliseconds;
    return board::ToLocalMilliseconds(time);
}

// Names as the bench holds them, in Windows-1252: a comma, a double quote, and letters beyond ASCII.
SignalHistory SmallHistory() {
    SignalHistory history;
    // For an output the bit is inverted: false is "on", as the expected CSV text below shows,
    // while for an input true is "high".
    history.AddState(At(9, 30, 5, 123), SignalId{Direction::Output, 3}, false, "Pump, left", HistorySource::Click);
    history.AddState(At(9, 30, 6, 7), SignalId{Direction::Input, 12}, true, "12\" valve", HistorySource::Read);
    history.AddReadFailed(At(9, 30, 7, 0), 2);
    // This entry and the next carry the same millisecond, so the expected CSV also pins that
    // entries with equal times keep the order in which they were added.
    history.AddReadRecovered(At(10, 0, 0, 999));
    // The literal is split after \xDC because a hex escape takes in every hex digit that follows,
    // and the "be" of "berdruck" would become part of it.
    history.AddState(At(10, 0, 0, 999), SignalId{Direction::Input, 0}, false,
                     "\xDC"
                     "berdruck K\xFChler",
                     HistorySource::Read);
    // An empty name must give an empty CSV field without quotes, as in "out15,,off".
    history.AddState(At(10, 0, 1, 50), SignalId{Direction::Output, 15}, true, "", HistorySource::Read);
    return history;
}

// Only fields that need it are quoted: the comma in "Pump, left" calls for quotes, and the double
// quote in 12" is doubled inside them. The single Windows-1252 bytes DC and FC become the UTF-8
// pairs C3 9C and C3 BC.
const char* const SmallHistoryCsv = "\xEF\xBB\xBF"
                                    "time,signal,name,state,source\r\n"
                                    "2026-12-16T09:30:05.123,out3,\"Pump, left\",on,click\r\n"
                                    "2026-12-16T09:30:06.007,in12,\"12\"\" valve\",high,read\r\n"
                                    "2026-12-16T09:30:07.000,,,read failed (code 2),read\r\n"
                                    "2026-12-16T10:00:00.999,,,read ok,read\r\n"
                                    "2026-12-16T10:00:00.999,in0,\xC3\x9C"
                                    "berdruck K\xC3\xBChler,low,read\r\n"
                                    "2026-12-16T10:00:01.050,out15,,off,read\r\n";

TEST(HistoryText, FieldsAsTheWindowShowsThem) {
    const SignalHistory history = SmallHistory();
    // Entry 0 is the click on out3 and entry 2, further down, the failed read, which belongs to no
    // signal and so has neither signal nor name.
    const board::HistoryFields click = board::FieldsOf(history.At(0));
    EXPECT_EQ(click.Time, "2026-12-16T09:30:05.123");
    EXPECT_EQ(click.Signal, "out3");
    EXPECT_EQ(click.Name, "Pump, left");
    EXPECT_EQ(click.State, "on");
    EXPECT_EQ(click.Source, "click");
    const board::HistoryFields failed = board::FieldsOf(history.At(2));
    EXPECT_EQ(failed.Signal, "");
    EXPECT_EQ(failed.Name, "");
    EXPECT_EQ(failed.State, "read failed (code 2)");
    EXPECT_EQ(failed.Source, "read");
    EXPECT_EQ(board::FieldsOf(history.At(4)).Name, "\xDC"
                                                   "berdruck K\xFChler")
        << "as held, not converted";
}

TEST(HistoryText, CsvIsUtf8WithAByteOrderMarkTheHeaderAndOneQuotedRecordPerEntry) {
    // The code page is given as 1252 so that the expected bytes do not depend on the system the
    // test runs on.
    EXPECT_EQ(board::HistoryCsv(SmallHistory(), 1252), SmallHistoryCsv);
    EXPECT_EQ(board::HistoryCsv(SignalHistory(), 1252), "\xEF\xBB\xBF"
                                                        "time,signal,name,state,source\r\n");
}

TEST(HistoryText, SavingReplacesTheFileWholeAndLeavesNothingElse) {
    harness::TempFolder folder("hcs");
    const std::string path = folder.Path() + "IoBench-history.csv";
    // The old content is longer than the new, so a save that wrote over it without cutting the
    // file would leave a tail of dots.
    WriteWholeFile(path, "an older file, longer than the history's CSV file will be" + std::string(4096, '.'));
    const SignalHistory history = SmallHistory();
    board::SaveHistoryCsv(path, history);
    EXPECT_EQ(ReadWholeFile(path), board::HistoryCsv(history));
    // A temporary file left beside the saved one would show up in this list.
    EXPECT_EQ(FilesInFolder(folder.Path()), std::vector<std::string>{"IoBench-history.csv"});
}

TEST(HistoryText, AFileThatCannotBeWrittenIsNamedInTheErrorAndNothingIsLeft) {
    harness::TempFolder folder("hcs");
    const std::string path = folder.Path() + "no such folder\\IoBench-history.csv";
    try {
        board::SaveHistoryCsv(path, SmallHistory());
        // Reached only when the save throws nothing, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const board::BoardError& error) {
        const std::string text = error.what();
        // A search backwards from position 0 can match only at the start, so 0 means that the text
        // begins with this prefix.
        EXPECT_EQ(text.rfind("The history could not be saved to " + path + ": ", 0), 0u) << text;
        // The reason itself is not compared, only that some text follows the prefix.
        EXPECT_GT(text.size(), ("The history could not be saved to " + path + ": ").size()) << "with the reason";
    }
    EXPECT_TRUE(FilesInFolder(folder.Path()).empty());
}

} // namespace
