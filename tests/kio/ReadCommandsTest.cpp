// The commands that only read: list (the devices), get (every signal's state) and names (the 32 names, from
// IoBench.INI beside kio or from the registry).
#include "KioTest.h"
#include "TestFiles.h"

#include "board/CodePages.h"
#include "board/JsonText.h"
#include "board/SignalNames.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The names key as an earlier version left it: each value with its type and stored bytes.
struct StoredValue {
    const char* name;
    DWORD type;
    // Written to the registry exactly as given, with the string's own length, so a text value must
    // include its terminating null here.
    std::string bytes;
};
// ASSERT_EQ needs a function returning void, and on failure it leaves only this function; the
// calling test goes on.
void WriteNamesKey(const std::vector<StoredValue>& values) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, board::SignalNamesRegistryKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    for (const StoredValue& value : values)
        RegSetValueExA(key, value.name, 0, value.type, reinterpret_cast<const BYTE*>(value.bytes.data()),
                       static_cast<DWORD>(value.bytes.size()));
    RegCloseKey(key);
}

using ListCommand = KioTest;
using GetCommand = KioTest;
using NamesCommand = KioTest;

TEST_F(ListCommand, EachPresentDeviceAtIndicesZeroToSevenIsALineOfTabSeparatedFields) {
    // The devices cover the cases of a line: supported products 0x8011 and 0x801F, the unsupported
    // 0x8020, a name with a tab, a device whose query fails, and index 9, which lies outside the
    // listed range.
    board_.Configure("device 0\nproduct 0x8011\nname USB-QUVO-16\n"
                     "device 2\nproduct 0x8020\nname USB-ZEPR-32, not for the bench\n"
                     "device 4\nproduct 0x801F\nname Tab\there\n"
                     "device 5\nfail query\n"
                     "device 9\nname Beyond the listed indices\n");
    const KioOutcome outcome = Run(L"list");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    // The tab inside device 4's name comes out as a space, so that each line keeps its four
    // fields. Device 5 still gets a line although it does not answer, because it is present.
    EXPECT_EQ(outcome.Out, "0\t0x8011\tUSB-QUVO-16\tsupported\r\n"
                           "2\t0x8020\tUSB-ZEPR-32, not for the bench\tnot supported\r\n"
                           "4\t0x801F\tTab here\tsupported\r\n"
                           "5\tunknown\t<device does not answer>\tnot supported\r\n");
    EXPECT_EQ(outcome.Err, "");
    const std::vector<std::string> calls = board_.Calls();
    // The result has one bit per present device: indices 0, 2, 4, 5 and 9 give 1 + 4 + 16 + 32 +
    // 512 = 565. Device 9 is therefore reported to kio, and it is kio that leaves it out.
    EXPECT_EQ(calls.front(), "GetDevices -> 565");
    for (const std::string& call : calls)
        EXPECT_EQ(call.rfind("DIO_", 0), std::string::npos) << "list reads and writes no signal: " << call;
}

TEST_F(ListCommand, WithoutADeviceAtIndicesZeroToSevenItSaysNoDevice) {
    // No device at all and a device only beyond index 7 must look the same to the user, and
    // neither is an error.
    for (const char* devices : {"", "device 9\nname Beyond the listed indices\n"}) {
        SCOPED_TRACE(devices);
        board_.Configure(devices);
        const KioOutcome outcome = Run(L"list");
        EXPECT_EQ(outcome.ExitCode, 0u);
        EXPECT_EQ(outcome.Out, "no device\r\n");
        EXPECT_EQ(outcome.Err, "");
    }
}

// Names with a comma, a double quote and letters beyond ASCII, on a read-back of 01 80 FE 00: outputs 0 and 15 off,
// the others on; input 0 low, 1 to 7 high, 8 to 15 low.
class GetWithNames : public KioTest {
protected:
    void SetUp() override {
        KioTest::SetUp();
        board_.Configure("device 0\nproduct 0x8011\ninputs 0x00FE\n");
        // A set bit in the output latch means off, so 0x8001 switches outputs 0 and 15 off and
        // leaves 1 to 14 on. The read-back has the low byte first: 01 80 for the outputs, then FE
        // 00 for the inputs 0x00FE.
        board_.LatchOutputs(0x8001);
        WriteNames(
            {{0, L"Pump, left"}, {3, L"Valve \"A\""}, {15, L"K\u00FChler"}, {16, L"Door"}, {31, L"\u00C9t\u00E9"}});
        // The tests compare the whole call list, so it must be empty once the preparation is done.
        board_.ForgetCalls();
    }

    // Takes the index over all 32 signals, where input n is 16 + n, and gives the name in UTF-8 as
    // kio prints it. It must match the names written in SetUp; a signal without a name gives an
    // empty string.
    std::string Name(int index) const {
        switch (index) {
        case 0:
            return "Pump, left";
        case 3:
            return "Valve \"A\"";
        case 15:
            return board::Utf16ToUtf8(L"K\u00FChler");
        case 16:
            return "Door";
        case 31:
            return board::Utf16ToUtf8(L"\u00C9t\u00E9");
        }
        return "";
    }

    // These two restate the bit patterns from SetUp and must change with them: the outputs are on
    // where 0x8001 has a 0, the inputs are high where 0x00FE has a 1.
    static bool OutputOn(int n) { return n != 0 && n != 15; }
    static bool InputHigh(int n) { return n >= 1 && n <= 7; }
};

TEST_F(GetWithNames, EverySignalIsALineWithItsStateAndName) {
    const KioOutcome outcome = Run(L"get");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    std::string expected;
    for (int n = 0; n < 16; ++n)
        expected += "out" + std::to_string(n) + "\t" + (OutputOn(n) ? "on" : "off") + "\t" + Name(n) + "\r\n";
    // Inputs are numbered from 0 again in the output but keep their place after the outputs in the
    // names: in15 carries name 31.
    for (int n = 0; n < 16; ++n)
        expected += "in" + std::to_string(n) + "\t" + (InputHigh(n) ? "high" : "low") + "\t" + Name(16 + n) + "\r\n";
    EXPECT_EQ(outcome.Out, expected);
    EXPECT_EQ(outcome.Err, "");
    // A single DIO_ReadAll serves all 32 lines, so the states shown belong to the same moment.
    EXPECT_EQ(board_.Calls(), (std::vector<std::string>{"QueryDeviceInfo -3 -> 0", "DIO_ReadAll -3 -> 0"}));
}

TEST_F(GetWithNames, JsonIsOneObjectWithTheDeviceTheRawBytesAndEverySignal) {
    const KioOutcome outcome = Run(L"get --json");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    std::string outputs;
    std::string inputs;
    for (int n = 0; n < 16; ++n) {
        // The separator stands before each entry but the first, which leaves no comma at the end
        // of the array.
        const std::string separator = n == 0 ? "" : ", ";
        outputs += separator + "{\"n\": " + std::to_string(n) + ", \"name\": " + board::JsonString(Name(n)) +
                   ", \"on\": " + (OutputOn(n) ? "true" : "false") + "}";
        inputs += separator + "{\"n\": " + std::to_string(n) + ", \"name\": " + board::JsonString(Name(16 + n)) +
                  ", \"high\": " + (InputHigh(n) ? "true" : "false") + "}";
    }
    EXPECT_EQ(outcome.Out, "{\"device\": -3, \"raw\": \"01 80 FE 00\", \"outputs\": [" + outputs + "], \"inputs\": [" +
                               inputs + "]}\r\n");
    // The expected text above is built with board::JsonString, so it would repeat a mistake made
    // there. These two literals check the escaping and the encoding independently of it.
    EXPECT_NE(outcome.Out.find("\"name\": \"Valve \\\"A\\\"\""), std::string::npos) << "the quote escaped";
    EXPECT_NE(outcome.Out.find("\"name\": \"K\xC3\xBChler\""), std::string::npos) << "UTF-8";
}

TEST_F(GetCommand, AFailingReadIsExitCodeSixAndPrintsNoState) {
    // Only the reading of the signals fails; the product is a supported one, so kio gets past
    // choosing the board. The empty standard output matters most for --json, where a script must
    // not receive half an object.
    board_.Configure("device 0\nproduct 0x8011\nfail readall\n");
    for (const wchar_t* arguments : {L"get", L"get --json"}) {
        const KioOutcome outcome = Run(arguments);
        EXPECT_EQ(outcome.ExitCode, 6u);
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err, "kio: the board could not be read: DIO_ReadAll on device -3 failed with code 2.\r\n");
    }
}

TEST_F(NamesCommand, NamesComeFromIoBenchIniBesideKioAndNeedNoLibrary) {
    DeleteFileA((board_.Folder() + "TRELUSB.dll").c_str());
    WriteNames({{0, L"Pump, left"}, {17, L"Stra\u00DFe"}, {31, L"Alarm"}});
    const KioOutcome outcome = Run(L"names");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    const std::vector<std::string> lines = LinesOf(outcome.Out);
    ASSERT_EQ(lines.size(), 32u);
    // All 32 signals are listed, and one without a name keeps its tab with nothing behind it, so
    // line i is always signal i. Index 17 is in1 and index 31 is in15, both 16 lower.
    EXPECT_EQ(lines[0], "out0\tPump, left");
    EXPECT_EQ(lines[1], "out1\t");
    EXPECT_EQ(lines[15], "out15\t");
    EXPECT_EQ(lines[16], "in0\t");
    EXPECT_EQ(lines[17], "in1\t" + board::Utf16ToUtf8(L"Stra\u00DFe"));
    EXPECT_EQ(lines[31], "in15\tAlarm");
    EXPECT_EQ(outcome.Err, "");
}

// Without IoBench.INI the names come from the key that earlier versions wrote; kio never writes either.
TEST_F(NamesCommand, WithoutIoBenchIniTheRegistryKeyIsReadAndNothingIsWritten) {
    // The explicit lengths take in the terminating null: "Heater" has 6 letters and is stored as 7
    // bytes. Both text types must be accepted, and Signal20 is input 20 - 16 = 4.
    WriteNamesKey({{"Signal2", REG_SZ, std::string("Heater", 7)}, {"Signal20", REG_EXPAND_SZ, std::string("Lid", 4)}});
    const std::vector<std::string> filesBefore = FilesIn(board_.Folder());

    const KioOutcome outcome = Run(L"names");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    const std::vector<std::string> lines = LinesOf(outcome.Out);
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[2], "out2\tHeater");
    EXPECT_EQ(lines[20], "in4\tLid");
    // The folder is compared with the list taken before the run, which would reveal a file made
    // from the registry names.
    EXPECT_EQ(FilesIn(board_.Folder()), filesBefore) << "no IoBench.INI is made";
}

TEST_F(NamesCommand, ARegistryValueOfAnotherTypeIsToldAndTheNamesBeforeItAreKept) {
    WriteNamesKey({{"Signal0", REG_SZ, std::string("Pump", 5)},
                   {"Signal1", REG_DWORD, std::string("\x07\0\0\0", 4)},
                   {"Signal2", REG_SZ, std::string("Heater", 7)}});

    const KioOutcome outcome = Run(L"names");
    // An unreadable name is only a warning: the exit code stays 0 and the list is still printed in
    // full length.
    EXPECT_EQ(outcome.ExitCode, 0u);
    EXPECT_EQ(outcome.Err, "kio: the signal names in the registry could not all be read: Invalid data type for "
                           "'Signal1'; the names from there on are left empty.\r\n");
    const std::vector<std::string> lines = LinesOf(outcome.Out);
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], "out0\tPump");
    EXPECT_EQ(lines[1], "out1\t");
    // Signal2 holds a valid text, yet its line is empty, because reading stops at the first bad
    // value instead of skipping it.
    EXPECT_EQ(lines[2], "out2\t");
}

} // namespace
