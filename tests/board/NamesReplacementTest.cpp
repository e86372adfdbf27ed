// The signal names written into a copy of the INI file that then replaces it in one step.
#include "TestFiles.h"

#include "board/BoardError.h"
#include "board/SignalNames.h"

#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using board::SignalNameCount;
using board::SignalNameList;

class NamesReplacement : public testing::Test {
protected:
    harness::TempFolder folder_{"nrp"};
    const std::string iniPath_ = folder_.Path() + "Bench.INI";
};

SignalNameList NamesWith(int index, const std::string& name) {
    SignalNameList names;
    names[index] = name;
    return names;
}

SignalNameList ReadBack(const std::string& iniPath) {
    SignalNameList names;
    board::ReadNamesFromIni(iniPath, names);
    return names;
}

// The [names] section as WriteNamesToIni leaves it in a new file.
std::string NamesSection(const SignalNameList& names) {
    std::string section = "[names]\r\n";
    for (int i = 0; i < SignalNameCount; ++i)
        section += board::SignalKey(i) + "=" + names[i] + "\r\n";
    return section;
}

TEST_F(NamesReplacement, WithoutAFileTheFirstReplacementMakesItWithAllThirtyTwoKeys) {
    const SignalNameList names = NamesWith(17, "Door closed");
    board::ReplaceNamesInIni(iniPath_, names);
    EXPECT_EQ(ReadWholeFile(iniPath_), NamesSection(names));
    EXPECT_EQ(FilesInFolder(folder_.Path()), std::vector<std::string>{"Bench.INI"});
}

// A section and comments written by hand stay exactly as they were. (The system's INI calls keep every line they do
// not change; Wine's also drop blank lines and the blanks around "=", so the file here has neither.)
TEST_F(NamesReplacement, TheRestOfTheFileStaysAsWrittenAndEveryReadSeesTheNewNames) {
    const std::string notes = "; Bench 4, wired by hand\r\n";
    const std::string wiring = "[wiring]\r\n; terminal block X2, left to right\r\nPump=X2.1\r\nDoor=X2.7\r\n";
    WriteWholeFile(iniPath_, notes + "[names]\r\nSignal0=Pump\r\n" + wiring);
    EXPECT_EQ(ReadBack(iniPath_), NamesWith(0, "Pump")) << "read once, as the bench does at start";

    SignalNameList names = NamesWith(0, "Pump");
    for (const char* name : {"Fan", "Fan, cooled", "Fan"}) {
        names[1] = name;
        board::ReplaceNamesInIni(iniPath_, names);
        EXPECT_EQ(ReadBack(iniPath_), names) << name;
    }
    const std::string file = ReadWholeFile(iniPath_);
    EXPECT_EQ(file.rfind(notes, 0), 0u) << file;
    EXPECT_NE(file.find("\r\n" + wiring), std::string::npos) << file;
    EXPECT_NE(file.find("Signal1=Fan\r\n"), std::string::npos) << file;
    EXPECT_EQ(FilesInFolder(folder_.Path()), std::vector<std::string>{"Bench.INI"});
}

TEST_F(NamesReplacement, AFolderThatTakesNoFileIsReportedAndNothingIsLeft) {
    const std::string unreachable = folder_.Path() + "no such folder\\Bench.INI";
    try {
        board::ReplaceNamesInIni(unreachable, NamesWith(0, "Pump"));
        ADD_FAILURE() << "no error";
    } catch (const board::BoardError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + unreachable);
    }
    EXPECT_TRUE(FilesInFolder(folder_.Path()).empty());
}

} // namespace
