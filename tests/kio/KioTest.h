#pragma once

#include "KioProcess.h"
#include "SimulatedBoard.h"

#include "harness/StandardFiles.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Every test gets kio.exe and the simulated TRELUSB.dll copied into a fresh folder with a simulated board of its own
// (one supported board at index 0, which the library designates by itself), no IoBench.INI there and no names key in
// the registry, and a fresh current folder to start kio in.
class KioTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string ProgramPath() const { return board_.Folder() + "kio.exe"; }

    // Runs kio with the arguments to its end (at most 30 s).
    KioOutcome Run(const std::wstring& arguments);
    std::unique_ptr<KioProcess> Start(const std::wstring& arguments, DWORD creationFlags = 0,
                                      KioProcess::Output output = KioProcess::Output::Files);

    // IoBench.INI beside kio with these names (index 0 to 31) in the system's ANSI code page, as IoBench writes them.
    void WriteNames(const std::map<int, std::wstring>& names);

    // The DIO_Write1 calls the board saw, e.g. "DIO_Write1 -3 3 0 -> 0".
    std::vector<std::string> Writes() const;

    // A command line that kio refuses before it does anything, with the sentence it says why.
    struct UsageCase {
        const wchar_t* arguments;
        std::string error;
    };
    // Each ends with exit code 1, that sentence on standard error ("kio: <error>.", a question without the full stop)
    // and nothing on standard output, and none asks the library for anything.
    void ExpectUsageErrors(const std::vector<UsageCase>& cases);

    SimulatedBoard board_;
    harness::TempFolder currentFolder_{"kcw"};
};

// The text's lines without their CR LF ends; a text that does not end in CR LF keeps a last partial line.
std::vector<std::string> LinesOf(const std::string& text);

// A console of the test process's own (harness::UseOwnConsole): kio started without CREATE_NEW_CONSOLE shares it, so a
// test can send kio Ctrl+C and read what it wrote there.
using harness::UseOwnConsole;

// Sends Ctrl+C to a kio started with CREATE_NEW_PROCESS_GROUP, as a user pressing it in kio's console would. (This
// Wine delivers Ctrl+C to a process group but refuses Ctrl+Break, and closes a console without telling its
// processes.)
bool SendCtrlC(const KioProcess& kio);

// The names key in the registry (HKCU\Software\Korvel\ZEPRSignals) removed with all it holds.
void DeleteNamesKey();
