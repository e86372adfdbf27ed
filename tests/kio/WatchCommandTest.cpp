// kio watch: the board read with a steady rhythm, changes printed as seen, failing reads told once and no state
// invented while they last.
#include "KioTest.h"

#include "board/CodePages.h"

#include <windows.h>

#include <regex>
#include <string>
#include <vector>

namespace {

const std::regex IsoTime("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}");
const std::regex ClockTime("\\d{2}:\\d{2}:\\d{2}\\.\\d{3}");

// A CSV row with its time field taken off: "out3,Pump,on".
std::string WithoutTime(const std::string& row) {
    const size_t comma = row.find(',');
    EXPECT_TRUE(std::regex_match(row.substr(0, comma), IsoTime)) << row;
    return comma == std::string::npos ? row : row.substr(comma + 1);
}

class WatchCommand : public KioTest {
protected:
    // Waits until kio printed at least `count` lines.
    static bool WaitForLines(const KioProcess& kio, size_t count) {
        return kio.WaitForOutput([count](const std::string& out) { return LinesOf(out).size() >= count; }, 20000);
    }
    static bool WaitForLine(const KioProcess& kio, const std::string& line) {
        return kio.WaitForOutput(
            [&line](const std::string& out) { return out.find("\r\n" + line + "\r\n") != std::string::npos; }, 20000);
    }
};

TEST_F(WatchCommand, CsvListsEverySignalAtTheStartThenEachChangeUpToTheCount) {
    WriteNames({{0, L"Pump, left"}, {2, L"Valve \"A\""}, {3, L"K\u00FChler"}, {19, L"Door"}});
    const std::unique_ptr<KioProcess> kio = Start(L"watch --csv --interval 10ms --count 3");
    ASSERT_TRUE(WaitForLines(*kio, 33)) << kio->StandardOutput() << kio->StandardError();

    // Inputs follow the outputs of the same number on this board: out3 and in3 change together, then out2 and in2.
    board_.LatchOutputs(0xFFF7);
    ASSERT_TRUE(WaitForLines(*kio, 35));
    board_.LatchOutputs(0xFFF3);
    ASSERT_TRUE(kio->WaitForExit(20000)) << "the third change ends the watch";
    EXPECT_EQ(kio->ExitCode(), 0u) << kio->StandardError();

    const std::vector<std::string> lines = LinesOf(kio->StandardOutput());
    ASSERT_EQ(lines.size(), 36u) << kio->StandardOutput();
    EXPECT_EQ(lines[0], "time,signal,name,state");
    const std::string kuehler = board::Utf16ToUtf8(L"K\u00FChler");
    const std::vector<std::string> atStart(lines.begin() + 1, lines.begin() + 33);
    for (size_t i = 0; i < atStart.size(); ++i) {
        std::string expected = (i < 16 ? "out" + std::to_string(i) : "in" + std::to_string(i - 16)) + ",";
        if (i == 0)
            expected += "\"Pump, left\"";
        else if (i == 2)
            expected += "\"Valve \"\"A\"\"\"";
        else if (i == 3)
            expected += kuehler;
        else if (i == 19)
            expected += "Door";
        expected += i < 16 ? ",off" : ",high";
        EXPECT_EQ(WithoutTime(atStart[i]), expected);
        EXPECT_EQ(atStart[i].substr(0, 23), atStart[0].substr(0, 23)) << "one read, one time";
    }
    EXPECT_EQ(WithoutTime(lines[33]), "out3," + kuehler + ",on");
    EXPECT_EQ(WithoutTime(lines[34]), "in3,Door,low");
    EXPECT_EQ(WithoutTime(lines[35]), "out2,\"Valve \"\"A\"\"\",on") << "the count ends it before in2";
    EXPECT_EQ(kio->StandardError(), "");
}

TEST_F(WatchCommand, AFailingReadIsToldOnceAndChangesAfterItAreAgainstTheLastStateRead) {
    const std::unique_ptr<KioProcess> kio = Start(L"watch --csv --interval 10ms --count 2");
    ASSERT_TRUE(WaitForLines(*kio, 33)) << kio->StandardError();

    board_.Configure("device 0\nproduct 0x8011\nfail readall\n");
    ASSERT_TRUE(WaitForLine(*kio, "# read failed (code 2)"));
    // While reads fail the outputs change; the failing reads' bytes are never taken for states.
    board_.LatchOutputs(0xFFDF);
    const size_t readsBefore = board_.Calls().size();
    while (board_.Calls().size() < readsBefore + 5 && !kio->WaitForExit(10)) {
    }
    board_.Configure("device 0\nproduct 0x8011\n");
    ASSERT_TRUE(kio->WaitForExit(20000));
    EXPECT_EQ(kio->ExitCode(), 0u) << kio->StandardError();

    const std::vector<std::string> lines = LinesOf(kio->StandardOutput());
    ASSERT_EQ(lines.size(), 37u) << kio->StandardOutput();
    EXPECT_EQ(lines[33], "# read failed (code 2)");
    EXPECT_EQ(lines[34], "# read ok");
    EXPECT_EQ(WithoutTime(lines[35]), "out5,,on");
    EXPECT_EQ(WithoutTime(lines[36]), "in5,,low");
}

TEST_F(WatchCommand, PlainLinesTellTheTimeSignalStateAndNameOfEachChangeOnly) {
    WriteNames({{5, L"Fan"}});
    const std::unique_ptr<KioProcess> kio = Start(L"watch --interval 10ms --count 2");
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (board_.Calls().size() < 3 && GetTickCount64() < deadline && !kio->WaitForExit(10)) {
    }
    board_.LatchOutputs(0xFFDF);
    ASSERT_TRUE(kio->WaitForExit(20000));
    EXPECT_EQ(kio->ExitCode(), 0u) << kio->StandardError();

    const std::vector<std::string> lines = LinesOf(kio->StandardOutput());
    ASSERT_EQ(lines.size(), 2u) << kio->StandardOutput();
    EXPECT_TRUE(std::regex_match(lines[0].substr(0, 12), ClockTime)) << lines[0];
    EXPECT_EQ(lines[0].substr(12), "\tout5\ton\tFan");
    EXPECT_EQ(lines[1].substr(12), "\tin5\tlow\t");
}

TEST_F(WatchCommand, PlainCommentsCarryTheTime) {
    board_.Configure("device 0\nproduct 0x8011\nfail readall\n");
    const std::unique_ptr<KioProcess> kio = Start(L"watch --interval 10ms");
    ASSERT_TRUE(WaitForLines(*kio, 1));
    board_.Configure("device 0\nproduct 0x8011\n");
    ASSERT_TRUE(WaitForLines(*kio, 2));
    const std::vector<std::string> lines = LinesOf(kio->StandardOutput());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("# \\d{2}:\\d{2}:\\d{2}\\.\\d{3} read failed \\(code 2\\)")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("# \\d{2}:\\d{2}:\\d{2}\\.\\d{3} read ok"))) << lines[1];
}

// The reads keep their rhythm: 300 ms at 10 ms give about 30 reads, never a busy loop.
TEST_F(WatchCommand, TheDurationEndsAWatchWithoutChanges) {
    const KioOutcome outcome = Run(L"watch --duration 300ms --interval 10ms");
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    EXPECT_EQ(outcome.Out, "");
    size_t reads = 0;
    for (const std::string& call : board_.Calls())
        reads += call == "DIO_ReadAll -3 -> 0";
    EXPECT_GE(reads, 5u);
    EXPECT_LE(reads, 40u);
}

// A script waiting for changes tells a timeout from the changes it waited for by the exit code.
TEST_F(WatchCommand, ADurationThatEndsTheWatchBeforeTheCountIsExitCodeNine) {
    const KioOutcome timedOut = Run(L"watch --count 1 --duration 200ms --interval 10ms");
    EXPECT_TRUE(timedOut.Ended);
    EXPECT_EQ(timedOut.ExitCode, 9u) << timedOut.Err;
    EXPECT_EQ(timedOut.Out, "");
    EXPECT_EQ(timedOut.Err, "");

    const std::unique_ptr<KioProcess> kio = Start(L"watch --csv --interval 10ms --count 1 --duration 1h");
    ASSERT_TRUE(WaitForLines(*kio, 33)) << kio->StandardError();
    board_.LatchOutputs(0xFFFE);
    ASSERT_TRUE(kio->WaitForExit(20000)) << "the change ends the watch";
    EXPECT_EQ(kio->ExitCode(), 0u) << kio->StandardError();
}

TEST_F(WatchCommand, CtrlCEndsTheWatchWithExitCodeZero) {
    ASSERT_TRUE(UseOwnConsole());
    const std::unique_ptr<KioProcess> kio = Start(L"watch --csv", CREATE_NEW_PROCESS_GROUP);
    ASSERT_TRUE(WaitForLines(*kio, 33)) << kio->StandardError();
    ASSERT_TRUE(SendCtrlC(*kio)) << GetLastError();
    ASSERT_TRUE(kio->WaitForExit(20000));
    EXPECT_EQ(kio->ExitCode(), 0u);
    EXPECT_EQ(kio->StandardError(), "");
}

TEST_F(WatchCommand, AnIntervalCountOrDurationOutOfRangeIsAUsageError) {
    const std::string durations = " as a number with h, m, s or ms, such as 250ms, 1.5s, 2m or 1m30s";
    ExpectUsageErrors({
        {L"watch --interval 5ms", "bad duration \"5ms\" for --interval: give 10ms to 10s" + durations},
        {L"watch --interval 10.001s", "bad duration \"10.001s\" for --interval: give 10ms to 10s" + durations},
        {L"watch --interval", "--interval needs a value"},
        {L"watch --duration 0s", "bad duration \"0s\" for --duration: give 1ms to 24h" + durations},
        {L"watch --count 0", "--count takes a number of changes from 1 to 999999999, not \"0\""},
        {L"watch --count=many", "--count takes a number of changes from 1 to 999999999, not \"many\""},
        {L"watch --csv extra", "watch takes no arguments, not \"extra\""},
        {L"watch --duration 24h1ms", "bad duration \"24h1ms\" for --duration: give 1ms to 24h" + durations},
    });
}

} // namespace
