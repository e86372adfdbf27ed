// Signal names: read from the INI file beside the program, else from the registry key (never written), and saved to
// the INI file when the window goes.
#include "IoBenchTest.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using SignalNames = IoBenchTest;

using Section = std::map<std::string, std::string>;

// Every key of the INI file's [names] section with its value.
Section IniSection(const std::string& path) {
    // The section comes back as strings that each end in a null, one after another, with an extra
    // null at the end; the loop steps over each string and its null.
    std::vector<char> buffer(65536);
    DWORD length = GetPrivateProfileSectionA("names", buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    Section section;
    for (const char* line = buffer.data(); line < buffer.data() + length && *line; line += std::strlen(line) + 1) {
        std::string entry = line;
        // The split is at the first equals sign, so a value may contain others. An entry without
        // one becomes a key with an empty value.
        size_t equals = entry.find('=');
        section[entry.substr(0, equals)] = equals == std::string::npos ? "" : entry.substr(equals + 1);
    }
    return section;
}

// Signal0 to Signal31, empty but for the names given.
Section ExpectedSection(const std::map<int, std::string>& names) {
    // Keys without a name are listed too, with an empty value. A key missing from the file
    // therefore fails the comparison, although it would read as empty.
    Section section;
    for (int i = 0; i < board::SignalNameCount; ++i) {
        auto found = names.find(i);
        section["Signal" + std::to_string(i)] = found == names.end() ? "" : found->second;
    }
    return section;
}

// The texts come in the order of NameEdits, so the position in the result is the signal number.
std::vector<std::string> EditTexts(TForm1& bench) {
    std::vector<std::string> texts;
    for (vcl::TEdit* edit : bench.NameEdits)
        texts.push_back(edit->GetText());
    return texts;
}

// The counterpart to EditTexts: one text for each signal, empty but for the names given. Indices
// are not checked and must lie below SignalNameCount.
std::vector<std::string> Texts(const std::map<int, std::string>& names) {
    std::vector<std::string> texts(board::SignalNameCount);
    for (const auto& [index, name] : names)
        texts[index] = name;
    return texts;
}

// Creates the key or opens the one that is there, keeping its values. The caller has to close the
// handle.
HKEY CreateNamesKey() {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, board::SignalNamesRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    return key;
}

void SetString(HKEY key, const std::string& name, const std::string& value) {
    // The size includes the terminating null, which belongs to the data of a REG_SZ value.
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

// Every value of the names key as name=type:data, so any change to the key shows.
std::vector<std::string> KeySnapshot() {
    std::vector<std::string> values;
    HKEY key = nullptr;
    // A missing key gives the same empty snapshot as a key without values.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, board::SignalNamesRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    // Both lengths are set afresh in each round, because RegEnumValueA overwrites them with the
    // lengths it found. The loop ends at the first error, normally the one that says there are no
    // more values.
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameLength = sizeof name;
        BYTE data[1024];
        DWORD dataLength = sizeof data;
        DWORD type = 0;
        if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS)
            break;
        // The data goes in with its full length, terminating null included, so a change in size or
        // type shows as well as one in the text.
        values.push_back(std::string(name, nameLength) + "=" + std::to_string(type) + ":" +
                         std::string(reinterpret_cast<char*>(data), dataLength));
    }
    RegCloseKey(key);
    return values;
}

TEST_F(SignalNames, WithoutFileAndKeyTheEditsStartEmptyAndTheFirstExitWritesThirtyTwoEmptyNames) {
    harness::Owned<TForm1> bench = CreateBench();
    EXPECT_EQ(EditTexts(*bench), Texts({}));
    // Destroying the form is the exit that saves the names, so the file can be checked only after
    // this.
    bench.reset();
    EXPECT_EQ(IniSection(iniPath_), ExpectedSection({}));
    EXPECT_FALSE(NamesKeyExists()) << "the key is never created";
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SignalNames, NamesComeFromTheIniFileAndEditedNamesAreSavedAtExit) {
    WriteWholeFile(iniPath_, "[names]\r\nSignal0=Pump\r\nSignal17=Door closed\r\nSignal31=Alarm\r\n");
    // Both sources exist here. The registry's name for signal 1 must not fill the gap the INI file
    // leaves: the two are never merged.
    HKEY key = CreateNamesKey();
    SetString(key, "Signal1", "From the registry");
    RegCloseKey(key);

    harness::Owned<TForm1> bench = CreateBench();
    EXPECT_EQ(EditTexts(*bench), Texts({{0, "Pump"}, {17, "Door closed"}, {31, "Alarm"}}));
    bench->Show();
    SendMessageA(bench->NameEdits[5]->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Heater"));
    bench.reset();
    EXPECT_EQ(IniSection(iniPath_), ExpectedSection({{0, "Pump"}, {5, "Heater"}, {17, "Door closed"}, {31, "Alarm"}}));
}

TEST_F(SignalNames, IniFileWithoutTheSectionGivesEmptyNamesAndTheRegistryIsNotRead) {
    // The file exists but has no [names] section. That the file is there decides the source, not
    // what it holds.
    WriteWholeFile(iniPath_, "[other]\r\nSignal0=Elsewhere\r\n");
    HKEY key = CreateNamesKey();
    SetString(key, "Signal0", "From the registry");
    RegCloseKey(key);

    harness::Owned<TForm1> bench = CreateBench();
    EXPECT_EQ(EditTexts(*bench), Texts({}));
}

TEST_F(SignalNames, RegistryNamesMoveToTheIniFileAtTheFirstExitAndTheKeyStaysUntouched) {
    HKEY key = CreateNamesKey();
    SetString(key, "Signal0", "Pump");
    SetString(key, "Signal16", "Level high");
    SetString(key, "Signal31", "Alarm");
    // A value that is no signal name: it must neither turn up in the INI file nor vanish from the
    // key.
    SetString(key, "Unrelated", "kept");
    RegCloseKey(key);
    const std::vector<std::string> before = KeySnapshot();

    harness::Owned<TForm1> bench = CreateBench();
    EXPECT_EQ(EditTexts(*bench), Texts({{0, "Pump"}, {16, "Level high"}, {31, "Alarm"}}));
    bench.reset();
    EXPECT_EQ(IniSection(iniPath_), ExpectedSection({{0, "Pump"}, {16, "Level high"}, {31, "Alarm"}}));
    EXPECT_EQ(KeySnapshot(), before);

    // From now on the INI file is the source.
    key = CreateNamesKey();
    // The exit above wrote the INI file, so this change in the registry must go unnoticed by the
    // next bench.
    SetString(key, "Signal0", "Changed in the registry");
    RegCloseKey(key);
    bench = CreateBench();
    EXPECT_EQ(bench->NameEdits[0]->GetText(), "Pump");
}

TEST_F(SignalNames, WrongTypeInTheRegistryReportsTheValueAndLeavesLaterNamesEmpty) {
    HKEY key = CreateNamesKey();
    SetString(key, "Signal0", "Pump");
    // Names are read in order. Signal0 is taken, the number in Signal1 stops the reading with an
    // error, and so "Fan" in Signal2 does not reach its edit.
    const DWORD number = 5;
    RegSetValueExA(key, "Signal1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    SetString(key, "Signal2", "Fan");
    RegCloseKey(key);

    harness::Owned<TForm1> bench = CreateBench();
    EXPECT_EQ(errors_, std::vector<std::string>{"Invalid data type for 'Signal1'"});
    EXPECT_EQ(EditTexts(*bench), Texts({{0, "Pump"}}));
    bench->Show();
    EXPECT_TRUE(IsWindowVisible(bench->Handle())) << "the window opens normally";
    EXPECT_TRUE(bench->Timer1->Enabled());
}

TEST_F(SignalNames, ExpandableStringsAreNamesToo) {
    HKEY key = CreateNamesKey();
    // Six bytes are the five letters of "Valve" and the terminating null.
    RegSetValueExA(key, "Signal3", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("Valve"), 6);
    RegCloseKey(key);
    harness::Owned<TForm1> bench = CreateBench();
    EXPECT_EQ(bench->NameEdits[3]->GetText(), "Valve");
    EXPECT_TRUE(errors_.empty());
}

// Root may write read-only files under Wine; then this case can only be run as an ordinary user, which
// tests/board/run-as-ordinary-user does.
TEST_F(SignalNames, UnwritableIniFileIsReportedAndLeftAsItWas) {
    const std::string stored = "[names]\r\nSignal0=Pump\r\n";
    WriteWholeFile(iniPath_, stored);
    if (!MakeUnwritable(iniPath_))
        GTEST_SKIP() << "this user may write read-only files";

    harness::Owned<TForm1> bench = CreateBench();
    bench->Show();
    // The edited name gives the exit something different to save, so an unchanged file shows that
    // the write failed and not that there was nothing to write.
    SendMessageA(bench->NameEdits[0]->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Renamed"));
    bench.reset();
    EXPECT_EQ(errors_, std::vector<std::string>{"Unable to write to " + iniPath_});
    EXPECT_EQ(ReadWholeFile(iniPath_), stored);
}

} // namespace
