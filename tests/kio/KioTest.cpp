/*
 * Prepares a folder with the program and its simulated library for each test, runs the program
 * there and gathers what it did. Run waits for the end and returns a KioOutcome, while Start hands
 * over the live process to tests that act on it meanwhile. The board's calls pile up in board_
 * over several runs until ForgetCalls, so Calls and Writes cover all runs since then. The names
 * key belongs to the user's registry rather than to the test's folder, so it is deleted both
 * before and after a test.
 */
#include "KioTest.h"

#include "TestFiles.h"

#include "board/SignalNames.h"

#include "harness/ProgramProcess.h"

#include <windows.h>

#include <cwchar>

namespace {

std::string Ansi(const std::wstring& text) {
    // Set by the conversion when a character has no counterpart in the code page. That fails the
    // test but does not stop it, and the text is still returned.
    BOOL lost = FALSE;
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, &lost);
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), length, nullptr, &lost);
    EXPECT_FALSE(lost) << "the system's ANSI code page " << GetACP() << " has no letter for a character of the name";
    return ansi;
}

} // namespace

void KioTest::SetUp() {
    DeleteNamesKey();
    ASSERT_TRUE(harness::CopyFromBesideTestExecutable("kio.exe", board_.Folder()));
    ASSERT_TRUE(harness::CopyFromBesideTestExecutable("TRELUSB.dll", board_.Folder()));
    board_.ForgetCalls();
}

void KioTest::TearDown() {
    DeleteNamesKey();
}

KioOutcome KioTest::Run(const std::wstring& arguments) {
    KioProcess kio(ProgramPath(), arguments, currentFolder_.Path());
    EXPECT_TRUE(kio.Started()) << "CreateProcessW failed with error " << kio.StartError();
    KioOutcome outcome;
    // A run longer than 30 s is not failed here: the outcome then has Ended false, STILL_ACTIVE
    // and the output so far, and the destructor of `kio` terminates the process on return.
    outcome.Ended = kio.WaitForExit(30000);
    outcome.ExitCode = kio.ExitCode();
    outcome.Out = kio.StandardOutput();
    outcome.Err = kio.StandardError();
    return outcome;
}

std::unique_ptr<KioProcess> KioTest::Start(const std::wstring& arguments, DWORD creationFlags,
                                           KioProcess::Output output) {
    auto kio = std::make_unique<KioProcess>(ProgramPath(), arguments, currentFolder_.Path(), creationFlags, output);
    EXPECT_TRUE(kio->Started()) << "CreateProcessW failed with error " << kio->StartError();
    return kio;
}

void KioTest::WriteNames(const std::map<int, std::wstring>& names) {
    std::string ini = "[names]\r\n";
    for (const auto& [index, name] : names)
        ini += board::SignalKey(index) + "=" + Ansi(name) + "\r\n";
    WriteWholeFile(board_.Folder() + board::BenchNamesFileName, ini);
}

std::vector<std::string> KioTest::Writes() const {
    std::vector<std::string> writes;
    for (const std::string& call : board_.Calls()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; calls such as QueryDeviceInfo are left out.
        if (call.rfind("DIO_Write1 ", 0) == 0)
            writes.push_back(call);
    }
    return writes;
}

void KioTest::ExpectUsageErrors(const std::vector<UsageCase>& cases) {
    board_.ForgetCalls();
    for (const UsageCase& c : cases) {
        // Narrows character by character, which suits only ASCII arguments.
        SCOPED_TRACE(std::string(c.arguments, c.arguments + wcslen(c.arguments)));
        const KioOutcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.ExitCode, 1u);
        EXPECT_EQ(outcome.Out, "");
        // A question ends in its own question mark.
        EXPECT_EQ(outcome.Err, "kio: " + c.error + (c.error.back() == '?' ? "" : ".") + "\r\n");
    }
    // Checked once after the loop, as the calls of all the cases would have piled up.
    EXPECT_EQ(board_.Calls(), std::vector<std::string>{}) << "the library is not even asked for the board";
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Continues two characters past each CR LF, so an empty line is kept: "a\r\n\r\nb" gives "a",
    // "" and "b", and an empty text gives no lines.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool SendCtrlC(const KioProcess& kio) {
    // The process id serves as the group id, which holds only for the process that founded the
    // group.
    return GenerateConsoleCtrlEvent(CTRL_C_EVENT, kio.ProcessId()) != FALSE;
}

void DeleteNamesKey() {
    // The result is ignored because the key is usually absent, which is just the state wanted.
    RegDeleteTreeA(HKEY_CURRENT_USER, board::SignalNamesRegistryKey);
}
