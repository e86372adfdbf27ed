// Names written at once when a name edit loses the focus with a changed text: into a copy of the INI file that then
// replaces it, so that a crash keeps them; an INI file that cannot be written is reported once per run.
#include "IoBenchTest.h"

#include "platform/SystemFolders.h"

#include <string>
#include <vector>

namespace {

using NameWriteThrough = IoBenchTest;

// Types a name as the user does: the edit gets the focus, its text changes, the focus moves on to the next edit.
void TypeName(TForm1& bench, int index, const std::string& name) {
    bench.NameEdits[index]->SetFocus();
    SendMessageA(bench.NameEdits[index]->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    bench.NameEdits[(index + 1) % board::SignalNameCount]->SetFocus();
}

// Temporary files that a replacement of the INI file might have left beside it.
std::vector<std::string> LeftOvers(const std::string& iniPath) {
    std::vector<std::string> left;
    const std::string folder = iniPath.substr(0, iniPath.find_last_of('\\') + 1);
    for (const std::string& name : FilesInFolder(folder))
        if (name.rfind("~kv", 0) == 0)
            left.push_back(name);
    return left;
}

std::string IniName(const std::string& iniPath, int index) {
    char value[256] = "";
    GetPrivateProfileStringA("names", board::SignalKey(index).c_str(), "<missing>", value, sizeof value,
                             iniPath.c_str());
    return value;
}

TEST_F(NameWriteThrough, AChangedNameIsInTheFileAsSoonAsItsEditIsLeftAndTheRestOfTheFileStays) {
    const std::string notes = "; Bench 4, wired by hand\r\n";
    const std::string wiring = "[wiring]\r\n; terminal block X2, left to right\r\nPump=X2.1\r\n";
    WriteWholeFile(iniPath_, notes + "[names]\r\nSignal0=Pump\r\n" + wiring);
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);

    TypeName(*bench, 5, "Heater");
    EXPECT_EQ(IniName(iniPath_, 5), "Heater");
    EXPECT_EQ(IniName(iniPath_, 0), "Pump");
    EXPECT_EQ(IniName(iniPath_, 31), "") << "every key is written";
    const std::string file = ReadWholeFile(iniPath_);
    EXPECT_EQ(file.rfind(notes + "[names]\r\nSignal0=Pump\r\n", 0), 0u) << file;
    EXPECT_NE(file.find("\r\n" + wiring), std::string::npos) << file;
    EXPECT_TRUE(LeftOvers(iniPath_).empty());

    // Leaving an edit whose text is what the file holds writes nothing.
    WriteWholeFile(iniPath_, "[names]\r\nSignal5=Heater\r\n; changed by hand meanwhile\r\n");
    TypeName(*bench, 5, "Heater");
    bench->NameEdits[7]->SetFocus();
    EXPECT_EQ(ReadWholeFile(iniPath_), "[names]\r\nSignal5=Heater\r\n; changed by hand meanwhile\r\n");

    TypeName(*bench, 20, "Door");
    EXPECT_EQ(IniName(iniPath_, 20), "Door");
    EXPECT_EQ(IniName(iniPath_, 5), "Heater");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(NameWriteThrough, NamesFromTheRegistryGoIntoTheFileThatTheFirstWriteMakes) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, board::SignalNamesRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    RegSetValueExA(key, "Signal0", 0, REG_SZ, reinterpret_cast<const BYTE*>("Pump"), 5);
    RegSetValueExA(key, "Signal16", 0, REG_SZ, reinterpret_cast<const BYTE*>("Level"), 6);
    RegCloseKey(key);
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    ASSERT_FALSE(platform::FileExists(iniPath_));

    bench->NameEdits[1]->SetFocus();
    bench->NameEdits[2]->SetFocus();
    EXPECT_FALSE(platform::FileExists(iniPath_)) << "nothing changed, nothing written";
    TypeName(*bench, 1, "Fan");
    EXPECT_EQ(IniName(iniPath_, 0), "Pump");
    EXPECT_EQ(IniName(iniPath_, 1), "Fan");
    EXPECT_EQ(IniName(iniPath_, 16), "Level");
    EXPECT_EQ(IniName(iniPath_, 31), "");
    EXPECT_TRUE(NamesKeyExists());
}

// Root may write read-only files under Wine; then this case can only be run as an ordinary user, which
// tests/board/run-as-ordinary-user does.
TEST_F(NameWriteThrough, AnUnwritableFileIsReportedOncePerRunAndLeftAsItWas) {
    const std::string stored = "[names]\r\nSignal0=Pump\r\n";
    WriteWholeFile(iniPath_, stored);
    if (!MakeUnwritable(iniPath_))
        GTEST_SKIP() << "this user may write read-only files";

    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    TypeName(*bench, 0, "Renamed");
    TypeName(*bench, 9, "Valve");
    bench.reset();
    EXPECT_EQ(errors_, std::vector<std::string>{"Unable to write to " + iniPath_});
    EXPECT_EQ(ReadWholeFile(iniPath_), stored);
    EXPECT_TRUE(LeftOvers(iniPath_).empty());
}

} // namespace
