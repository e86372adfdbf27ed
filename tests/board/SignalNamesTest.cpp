// The 32 signal names as data: read from an INI file, else from the registry key (never written), and written to the
// INI file, with the system's errors.
#include "TestFiles.h"

#include "board/BoardError.h"
#include "board/SignalNames.h"

#include "platform/SystemFolders.h"

#include "harness/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using board::SignalNameCount;
using board::SignalNameList;

// Every test starts without the names key and with an INI path in a fresh folder, where no file is yet.
class SignalNamesFile : public testing::Test {
protected:
    // Clearing beforehand as well as afterwards keeps a key left by an interrupted run from
    // reaching a test.
    void SetUp() override { DeleteNamesKey(); }
    void TearDown() override {
        // A test may have made the file read-only, and Windows does not delete such a file. Where
        // no file exists the call fails without effect.
        SetFileAttributesA(iniPath_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteNamesKey();
    }

    // The result is ignored because the key is often not there, and its absence is just what is
    // wanted.
    static void DeleteNamesKey() { RegDeleteTreeA(HKEY_CURRENT_USER, board::SignalNamesRegistryKey); }

    // Opens the key if it exists already, and the caller must close the handle it gets.
    static HKEY CreateNamesKey() {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, board::SignalNamesRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        return key;
    }

    // Stores exactly the bytes given, adding no terminator, so a test can store an unterminated
    // string, an empty value or data that does not suit its type.
    static void SetValue(HKEY key, const std::string& name, DWORD type, const std::string& data) {
        RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size()));
    }

    // A string value as the system stores one, with its terminator.
    static void SetString(HKEY key, const std::string& name, const std::string& value) {
        SetValue(key, name, REG_SZ, value + '\0');
    }

    // Must stay declared before iniPath_, since members are initialised in the order of
    // declaration and the path is built from this folder.
    harness::TempFolder folder_{"snf"};
    const std::string iniPath_ = folder_.Path() + "Bench.INI";
};

// A list holding "<name>" at every index but those given, so that a name left as it was shows.
SignalNameList Marked(const std::map<int, std::string>& names = {}) {
    SignalNameList list;
    for (int i = 0; i < SignalNameCount; ++i) {
        auto found = names.find(i);
        // Index 5, for example, holds "<Signal5>" unless the map gives it another name, and no
        // test stores such a text as a real name.
        list[i] = found == names.end() ? "<" + board::SignalKey(i) + ">" : found->second;
    }
    return list;
}

// Empty names but for those given.
SignalNameList Names(const std::map<int, std::string>& names) {
    SignalNameList list;
    for (const auto& [index, name] : names)
        list[index] = name;
    return list;
}

TEST_F(SignalNamesFile, KeysAndThePlaceBesideTheProgram) {
    EXPECT_EQ(board::SignalKey(0), "Signal0");
    EXPECT_EQ(board::SignalKey(31), "Signal31");
    const std::string program = platform::ProgramPath();
    // The last four characters of the program's path, its extension, give way to ".INI".
    EXPECT_EQ(board::SignalNamesIniPath(), program.substr(0, program.size() - 4) + ".INI") << program;
    // Here only the folder is taken from the program's path, up to and including the last
    // backslash, and the file name is fixed.
    EXPECT_EQ(board::BenchNamesIniPath(), program.substr(0, program.find_last_of('\\') + 1) + "IoBench.INI") << program;
}

struct IniCase {
    const char* label;
    std::string content;
    SignalNameList names;
};

TEST_F(SignalNamesFile, AnExistingIniFileIsTheSourceAndMissingKeysOrSectionGiveEmptyNames) {
    const IniCase cases[] = {
        {"names and other keys", "[names]\r\nSignal0=Pump\r\nSignal17=Door closed\r\nSignal31=Alarm\r\nOther=x\r\n",
         Names({{0, "Pump"}, {17, "Door closed"}, {31, "Alarm"}})},
        {"another section only", "[other]\r\nSignal0=Elsewhere\r\n", Names({})},
        {"an empty file", "", Names({})},
    };
    // The registry holds names of its own here, so a reader that fell back on it for a missing
    // key, a missing section or an empty file would give "From the registry".
    HKEY key = CreateNamesKey();
    SetString(key, "Signal0", "From the registry");
    SetString(key, "Signal1", "From the registry");
    RegCloseKey(key);
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.label);
        WriteWholeFile(iniPath_, c.content);
        // Starting from marked names shows that a missing key sets its name to empty and does not
        // merely leave it alone.
        SignalNameList names = Marked();
        board::ReadSignalNames(iniPath_, names);
        EXPECT_EQ(names, c.names) << "the registry is not read";
    }
}

// The names are read with the section at once; each must be what the system's string read gives for its key, however
// the file is written.
TEST_F(SignalNamesFile, EachNameIsWhatTheSystemsStringReadGivesForItsKey) {
    const std::string longName(3000, 'x');
    // Each line is a form that a reader of its own might treat differently from the system:
    // blanks, quotes, a repeated key, a second "=", a comment, a key without "=", a very long
    // value and bytes beyond ASCII. The right results are not spelled out here but asked of the
    // system below.
    const std::string lines[] = {
        "Signal0=Pump",
        "Signal1 = Spaces around",
        "Signal2=\"Quoted\"",
        "Signal3='Single quotes'",
        "signal4=Key in lower case",
        "Signal5=first\r\nSignal5=second",
        "Signal6=a=b",
        ";Signal7=commented out",
        "Signal8",
        "Signal9=\t",
        "Signal10=\"half quoted",
        "Signal11=" + longName,
        "Signal12=K\xFChler \x80",
        "Signal13=\r\nSignal13=second after an empty one",
        "  Signal14=Blank before the key",
        "Signal15=Trailing blank ",
        "Signal16=Value ; with a semicolon",
        "Signal17",
        "Signal17=after a line without a value",
    };
    // The key in [other] checks that names are taken from [names] alone, and the second [names]
    // section added below checks how a repeated section is treated.
    std::string content = "[other]\r\nSignal20=Elsewhere\r\n[names]\r\n";
    for (const std::string& line : lines)
        content += line + "\r\n";
    WriteWholeFile(iniPath_, content + "[names]\r\nSignal18=In a second section of the same name\r\n");

    SignalNameList names = Marked();
    board::ReadNamesFromIni(iniPath_, names);
    for (int i = 0; i < SignalNameCount; ++i) {
        // The buffer must hold the longest value, 3000 characters, with its terminator. The call
        // returns the length without the terminator, and resizing to it cuts the unused zeros.
        std::string expected(4096, '\0');
        expected.resize(GetPrivateProfileStringA("names", board::SignalKey(i).c_str(), "", expected.data(),
                                                 static_cast<DWORD>(expected.size()), iniPath_.c_str()));
        EXPECT_EQ(names[i], expected) << board::SignalKey(i);
    }
    // These two fixed values guard against an agreement that proves nothing, as when both ways of
    // reading found no names at all.
    EXPECT_EQ(names[0], "Pump");
    EXPECT_EQ(names[11], longName);
}

TEST_F(SignalNamesFile, WithoutAnIniFileTheRegistryIsTheSourceReadOnly) {
    HKEY key = CreateNamesKey();
    SetString(key, "Signal0", "Pump");
    SetString(key, "Signal16", "Level high");
    // The expandable string must come back with %TEMP% in it, not with the folder it stands for.
    SetValue(key, "Signal20", REG_EXPAND_SZ, std::string("%TEMP%\\valve") + '\0');
    // Without a terminator in the data, the last character must not be cut off as if it were one.
    SetValue(key, "Signal21", REG_SZ, "No terminator");
    // A number type with no data at all counts as an empty name, unlike the number with four bytes
    // in the wrong type test, which is an error.
    SetValue(key, "Signal22", REG_DWORD, "");
    SetString(key, "Signal31", std::string(1000, 'A'));
    RegCloseKey(key);

    // Marked names show that once the key exists, a value missing from it makes its name empty.
    // Without the key the names stay untouched, as the next test checks.
    SignalNameList names = Marked();
    board::ReadSignalNames(iniPath_, names);
    EXPECT_EQ(names, Names({{0, "Pump"},
                            {16, "Level high"},
                            {20, "%TEMP%\\valve"},
                            {21, "No terminator"},
                            {31, std::string(1000, 'A')}}))
        << "an empty value of any type is an empty name; an expandable string is taken as stored";
    EXPECT_EQ(GetFileAttributesA(iniPath_.c_str()), INVALID_FILE_ATTRIBUTES) << "reading writes no file";
}

TEST_F(SignalNamesFile, WithoutFileAndKeyTheNamesStayAsTheyWere) {
    SignalNameList names = Marked();
    board::ReadSignalNames(iniPath_, names);
    EXPECT_EQ(names, Marked());
    // Opening, unlike creating, leaves a missing key missing, so the error proves that the reading
    // did not make one. The handle needs no closing because the open is expected to fail.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, board::SignalNamesRegistryKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
        << "the key is never created";
}

struct WrongTypeCase {
    const char* label;
    DWORD type;
    std::string data;
};

TEST_F(SignalNamesFile, AValueOfAnotherTypeStopsTheReadingWithTheSystemsErrorAndLeavesTheLaterNamesAsTheyWere) {
    // The data with zero bytes is given with its length, 4 and 5, since a plain literal would end
    // at the first zero.
    const WrongTypeCase cases[] = {
        {"a number", REG_DWORD, std::string("\x05\0\0\0", 4)},
        {"several strings", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"bytes", REG_BINARY, "\x01\x02"},
    };
    for (const WrongTypeCase& c : cases) {
        SCOPED_TRACE(c.label);
        HKEY key = CreateNamesKey();
        // The bad value stands between two good ones, so the result shows how far the reading
        // came: Signal0 is taken, Signal1 raises the error and Signal2 is not reached.
        SetString(key, "Signal0", "Pump");
        SetValue(key, "Signal1", c.type, c.data);
        SetString(key, "Signal2", "Fan");
        RegCloseKey(key);

        SignalNameList names = Marked();
        try {
            board::ReadSignalNames(iniPath_, names);
            ADD_FAILURE() << "no error";
        } catch (const board::BoardError& error) {
            EXPECT_EQ(std::string(error.what()), "Invalid data type for 'Signal1'");
        }
        // The caller's list is changed in place, so after the error it keeps "Pump" at index 0 and
        // the markers from index 1 on.
        EXPECT_EQ(names, Marked({{0, "Pump"}}));
        // The next case must start without the values stored by this one.
        DeleteNamesKey();
    }
}

// Every key of the INI file's [names] section with its value, in the file's order.
std::vector<std::string> IniSection(const std::string& path) {
    std::vector<char> buffer(65536);
    const DWORD length =
        GetPrivateProfileSectionA("names", buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    std::vector<std::string> lines;
    // The system returns the lines one after another, each ended by a zero, with one more zero
    // after the last: "Signal0=Pump", zero, "Signal1=", zero, zero. Each step therefore skips a
    // line and its terminator, and an empty string ends the walk.
    for (const char* line = buffer.data(); line < buffer.data() + length && *line; line += std::strlen(line) + 1)
        lines.push_back(line);
    return lines;
}

TEST_F(SignalNamesFile, WritingCreatesTheFileWithAllThirtyTwoKeysInOrderAndReadsBackTheSame) {
    // The bytes beyond ASCII must come back as they were written, without conversion.
    const SignalNameList written = Names({{0, "Pump"}, {5, "Heater \xE9t\xE9"}, {31, "Alarm"}});
    board::WriteNamesToIni(iniPath_, written);

    std::vector<std::string> expected;
    // Empty names are written too, as "Signal1=", so the section has a line for each index.
    for (int i = 0; i < SignalNameCount; ++i)
        expected.push_back(board::SignalKey(i) + "=" + written[i]);
    EXPECT_EQ(IniSection(iniPath_), expected);

    // Any name the read did not set would keep its marker and differ from the written list.
    SignalNameList read = Marked();
    board::ReadSignalNames(iniPath_, read);
    EXPECT_EQ(read, written);
}

TEST_F(SignalNamesFile, AFileThatCannotBeCreatedIsReported) {
    // The file cannot be created because its folder does not exist.
    const std::string unreachable = folder_.Path() + "no such folder\\Bench.INI";
    try {
        board::WriteNamesToIni(unreachable, Names({{0, "Pump"}}));
        ADD_FAILURE() << "no error";
    } catch (const board::BoardError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + unreachable);
    }
}

// Root may write read-only files under Wine; then this case can only be run as an ordinary user, which
// tests/board/run-as-ordinary-user does.
TEST_F(SignalNamesFile, UnwritableIniIsReportedAndLeftAsItWas) {
    const std::string stored = "[names]\r\nSignal0=Pump\r\n";
    WriteWholeFile(iniPath_, stored);
    // Skipping ends the test here, so the write is tried only where the file really refuses it;
    // TearDown still runs.
    if (!MakeUnwritable(iniPath_))
        GTEST_SKIP() << "this user may write read-only files";

    try {
        board::WriteNamesToIni(iniPath_, Names({{0, "Renamed"}}));
        ADD_FAILURE() << "no error";
    } catch (const board::BoardError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + iniPath_);
    }
    // The failed write must not have changed a single byte, not even part of the section.
    EXPECT_EQ(ReadWholeFile(iniPath_), stored);
}

} // namespace
